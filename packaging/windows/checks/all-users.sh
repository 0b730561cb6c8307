# bash scripts/windows.sh package --check all-users
# Installs: the installer with /S /AllUsers in a fresh prefix, then uninstalls it; in a second fresh
#   prefix an earlier build and this one twice over it, then saves a file through the Start-menu
#   entry
# Reads: the prefix before the install and after the uninstall; the uninstall key; the installed
#   folder; the save dialog's proposal and the saved file
# Must hold: the key under HKLM with all its values; the program's window shows; after the uninstall
#   the prefix holds what a fresh one holds; over the earlier copy, exactly the shipped files; the
#   entry works in %USERPROFILE%\Documents, and the first save, typed by keyboard, lands there as
#   EXPER_Ana_Smith.xml

# As a user would, by keyboard: the names, a current laboratory through its editor (Enter saves,
# Y accepts the missing status), Generate, Y to the missing e-mail and ORCID, then Enter in the
# save dialog, which proposes the file name in the folder it opens in.
save_with_the_proposal() {
    keys_into "$main_window_title.*" key Tab
    xdotool type Ana
    xdotool key Tab
    xdotool type Smith
    xdotool key ctrl+Tab ctrl+Tab ctrl+Tab space
    keys_into "Add/Edit current lab 1" type LPS
    xdotool key Tab Tab
    xdotool type 20150901
    xdotool key Return
    keys_into Message key y
    keys_into "$main_window_title.*" key Tab Tab Tab Tab space
    keys_into Message key y
    keys_into Message key y
    # The dialog opens with the keyboard focus in its file name.
    timeout 60 xdotool search --sync --onlyvisible --name "^Save File\$" >/dev/null ||
        fail "no save dialog appeared"
    sleep 2
    import -window root "$pictures/save-dialog.png"
    xdotool key Return
    sleep 3
    [[ -e "$(wine_user_folder)/Documents/EXPER_Ana_Smith.xml" ]] ||
        fail "the first save did not land in Documents"
    echo "the save dialog proposed EXPER_Ana_Smith.xml in Documents, and the file is there"
}

check_all_users() {
    local folder
    say "check: the installer, /S /AllUsers"
    fresh_wine_prefix "$wine_prefixes/all-users"
    prefix_snapshot "$pictures/all-users.fresh"
    install_silently "$(installer)" /S /AllUsers
    folder=$(installed_folder all-users)
    [[ -e $folder/Uninstall.exe ]] || fail "the installer left no uninstaller"
    echo "the program is in $(in_windows "$folder")"
    check_uninstall_key "$(uninstall_key all-users)" "$folder"
    check_main_window "$pictures/installed.png" "$folder/bin/orvane-experimentalist.exe"
    uninstall_silently "$(uninstall_key all-users)"
    prefix_snapshot "$pictures/all-users.uninstalled"
    check_same_prefix "$pictures/all-users.fresh" "$pictures/all-users.uninstalled"
    echo "after the uninstall the prefix holds what a fresh one holds"

    # The first save comes after the uninstall check: Qt's file dialog remembers its last folder
    # under HKCU\Software\QtProject, a key that every Qt program shares and no uninstaller removes.
    fresh_wine_prefix "$wine_prefixes/all-users"
    check_install_over all-users
    check_shortcut "$(start_menu_shortcut all-users)" '%USERPROFILE%\Documents' shortcut-all-users.png
    save_with_the_proposal
    wineserver --kill
}
