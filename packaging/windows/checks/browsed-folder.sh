# bash scripts/windows.sh package --check browsed-folder
# Installs: the installer run by keyboard with /D= naming Documents, which holds the user's files,
#   then by Browse into Documents; then uninstalls it
# Reads: the message box of the refusal and the pages, photographed; Documents before and after
# Must hold: Documents itself is refused; Browse adds ORVANE Experimentalist to the folder chosen
#   and the copy goes there; the user's files in Documents are as they were after the install and
#   after the uninstall

check_browsed_folder() {
    local documents before folder
    say "check: the installer run by keyboard, given Documents, then browsing to Documents"
    fresh_wine_prefix "$wine_prefixes/browsed-folder"
    documents="$(wine_user_folder)/Documents"
    others_files "$documents"
    before=$(listing "$documents")
    folder="$documents/$install_folder_name"
    open_installer "/D=$(in_windows "$documents")"
    # Welcome, then "Install for anyone using this computer", then Install in Documents itself.
    xdotool key Return
    sleep 2
    xdotool key Return
    sleep 2
    xdotool key alt+i
    sleep 2
    # The pages after the first add a blank to the window's title; the message box has none.
    [[ $(xdotool search --onlyvisible --name " Setup *\$" | wc -l) -ge 2 ]] ||
        fail "installing into Documents itself was not refused"
    import -window root "$pictures/installer-folder-refused.png"
    xdotool key Return
    sleep 1
    # Browse: Wine's folder tree opens at the desktop, and Documents is its third entry.
    xdotool key alt+r
    timeout 60 xdotool search --sync --onlyvisible --name "^Browse for Folder\$" >/dev/null ||
        fail "Browse opened no folder dialog"
    sleep 1
    xdotool key Down Down Return
    sleep 2
    import -window "$installer_window" "$pictures/installer-folder-browsed.png"
    xdotool key alt+i
    finish_installer "$folder" "the browsed folder got no copy in $(in_windows "$folder")"
    echo "pictures of the refusal and of the browsed folder: installer-folder-refused.png," \
        "installer-folder-browsed.png"
    check_uninstall_key "$(uninstall_key all-users)" "$folder" >/dev/null
    echo "installed into $(in_windows "$folder")"
    diff <(echo "$before") <(listing "$documents" | grep -vF "./$install_folder_name") >&2 ||
        fail "the install changed the user's files in Documents (above)"
    uninstall_silently "$(uninstall_key all-users)"
    [[ ! -e $folder ]] || fail "the uninstall left $(in_windows "$folder")"
    check_kept "Documents" "$before" "$(listing "$documents")"
    echo "the user's files in Documents are as they were after the install and the uninstall"
}
