# bash scripts/windows.sh package --check current-user
# Installs: the installer with /S /CurrentUser in a fresh prefix, then uninstalls it; then an
#   earlier build that shipped one more file, and this one twice over it
# Reads: the prefix's files and registry before the install, after it and after the uninstall; the
#   uninstall key; the Start-menu entry and the folder the program it starts works in
# Must hold: the program in the user's AppData\Local\Programs, its key under HKCU with all its
#   values, no folder in Program Files and HKLM as before; the entry starts the program in
#   Documents; after the uninstall the prefix holds what a fresh one holds; over the earlier copy,
#   exactly the shipped files, once each

check_current_user() {
    local folder
    say "check: the installer, /S /CurrentUser"
    fresh_wine_prefix "$wine_prefixes/current-user"
    prefix_snapshot "$pictures/current-user.fresh"
    install_silently "$(installer)" /S /CurrentUser
    folder=$(installed_folder current-user)
    [[ -e $folder/bin/orvane-experimentalist.exe ]] ||
        fail "the program is not in $(in_windows "$folder")"
    echo "the program is in $(in_windows "$folder")"
    check_uninstall_key "$(uninstall_key current-user)" "$folder"
    [[ ! -e "$(installed_folder all-users)" ]] || fail "the install made a folder in Program Files"
    ! wine reg query "$(uninstall_key all-users)" >/dev/null 2>&1 ||
        fail "the install made the key $(uninstall_key all-users)"
    prefix_snapshot "$pictures/current-user.installed"
    check_same_prefix "$pictures/current-user.fresh" "$pictures/current-user.installed" \
        HKEY_LOCAL_MACHINE
    echo "Program Files holds no folder of ours, and HKLM is as before the install"
    check_shortcut "$(start_menu_shortcut current-user)" "$(in_windows "$(wine_user_folder)")\\Documents" \
        shortcut-current-user.png
    wineserver --kill
    uninstall_silently "$(uninstall_key current-user)"
    prefix_snapshot "$pictures/current-user.uninstalled"
    check_same_prefix "$pictures/current-user.fresh" "$pictures/current-user.uninstalled"
    echo "after the uninstall the prefix holds what a fresh one holds"
    check_install_over current-user
}
