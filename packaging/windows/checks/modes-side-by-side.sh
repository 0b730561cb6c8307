# bash scripts/windows.sh package --check modes-side-by-side
# Installs: a copy of each mode, /S /AllUsers and /S /CurrentUser, in one prefix, then uninstalls
#   one of them; once for each
# Reads: each copy's files, Start-menu entry and uninstall key before and after
# Must hold: each uninstaller removes its own copy whole and leaves the other copy, its entry and
#   its key as they were

check_modes_side_by_side() {
    local mode other other_copy
    say "check: a copy of each mode on one machine, each uninstalled alone"
    for mode in current-user all-users; do
        other=all-users
        [[ $mode == all-users ]] && other=current-user
        fresh_wine_prefix "$wine_prefixes/both"
        install_silently "$(installer)" /S /AllUsers
        install_silently "$(installer)" /S /CurrentUser
        other_copy=$(copy_of "$other")
        uninstall_silently "$(uninstall_key "$mode")"
        [[ -z $(copy_of "$mode") ]] || fail "the $mode uninstall left this of its copy: $(copy_of "$mode")"
        diff <(echo "$other_copy") <(echo "$(copy_of "$other")") >&2 ||
            fail "the $mode uninstall changed the $other copy (above)"
        echo "uninstalling the $mode copy removed it and left the $other copy, its entry and its key"
    done
}
