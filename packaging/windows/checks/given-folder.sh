# bash scripts/windows.sh package --check given-folder
# Installs: the installer with /D= in each mode: into a folder that holds someone else's files, then
#   into a new folder; uninstalls the second
# Reads: the exit code, the folders and the uninstall key
# Must hold: the folder holding someone else's files is refused with 6 and stays as it was; the
#   other folder gets the copy, its key names it, the mode's own folder gets nothing, and the
#   uninstall removes it

check_given_folder() {
    local mode switch folder others before
    say "check: the folder given with /D="
    fresh_wine_prefix "$wine_prefixes/given-folder"
    others="$WINEPREFIX/drive_c/Shared"
    others_files "$others"
    before=$(listing "$others")
    for mode in current-user all-users; do
        switch=/AllUsers folder="$WINEPREFIX/drive_c/Tools/Other"
        [[ $mode == current-user ]] && switch=/CurrentUser folder="$(wine_user_folder)/Documents/work"
        install_refused 6 "$(installer)" /S "$switch" "/D=$(in_windows "$others")"
        install_silently "$(installer)" /S "$switch" "/D=$(in_windows "$folder")"
        [[ -e $folder/bin/orvane-experimentalist.exe ]] ||
            fail "/S $switch /D=$(in_windows "$folder") did not install there"
        [[ ! -e $(installed_folder "$mode") ]] || fail "/S $switch installed into the mode's own folder"
        check_uninstall_key "$(uninstall_key "$mode")" "$folder" >/dev/null
        echo "/S $switch /D=$(in_windows "$folder"): installed there, its entry naming it"
        uninstall_silently "$(uninstall_key "$mode")"
        [[ ! -e $folder ]] || fail "the uninstall left $(in_windows "$folder")"
    done
    check_kept "$(in_windows "$others")" "$before" "$(listing "$others")"
    echo "$(in_windows "$others"), holding someone else's files, was refused and is as it was"
}
