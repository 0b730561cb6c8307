# bash scripts/windows.sh package --check administrator-chooses
# Installs: the installer run by keyboard, as an administrator (Wine's user is one), choosing
#   "Install just for me"
# Reads: its pages, photographed; the installed folders and the uninstall key
# Must hold: the copy is in the user's own programs folder with its key under HKCU, and nothing is
#   in Program Files

check_administrator_chooses() {
    local folder
    say "check: the installer as an administrator runs it, choosing \"Install just for me\""
    fresh_wine_prefix "$wine_prefixes/administrator"
    open_installer
    xdotool key Return
    sleep 2
    # From Next, back past Back to the two choices, and down to the second.
    xdotool key shift+Tab shift+Tab Down
    sleep 1
    import -window "$installer_window" "$pictures/installer-choose-users.png"
    xdotool key Return
    sleep 2
    import -window "$installer_window" "$pictures/installer-location.png"
    xdotool key Return
    folder=$(installed_folder current-user)
    finish_installer "$folder" \
        "choosing \"Install just for me\" installed nothing in $(in_windows "$folder")"
    echo "pictures of the pages: installer-choose-users.png, installer-location.png"
    [[ ! -e "$(installed_folder all-users)" ]] || fail "the choice installed into Program Files"
    check_uninstall_key "$(uninstall_key current-user)" "$folder" >/dev/null
    echo "installed only for this user: $(in_windows "$folder"), its entry under HKCU"
}
