# bash scripts/windows.sh package --check documents-moved
# Installs: the installer with /S /AllUsers, then removes %USERPROFILE%\Documents, as where
#   Documents moved into OneDrive
# Reads: the program started through the all-users Start-menu entry, and the folder it works in
# Must hold: the program still starts

check_documents_moved() {
    local program
    say "check: the all-users Start-menu entry with %USERPROFILE%\\Documents missing"
    fresh_wine_prefix "$wine_prefixes/documents-moved"
    install_silently "$(installer)" /S /AllUsers
    rm -rf "$(wine_user_folder)/Documents"
    start_program "$pictures/documents-moved.png" start /unix "$(start_menu_shortcut all-users)"
    program=$(program_process) || fail "the program's process was not found"
    echo "with Documents missing, the program works in $(in_windows "$(readlink "/proc/$program/cwd")")"
    wineserver --kill
}
