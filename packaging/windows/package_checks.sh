# Sourced by windows.sh: the checks of the Windows packages, in the order they run. Each lives in
# checks/NAME.sh, which says what it installs, what it reads and what must hold; each works in a
# fresh Wine prefix of its own under a private X server and says what it read. The steps they share
# are in check_helpers.sh. Pictures and snapshots go to build-windows/pictures/.
#
#   package_checks [NAME...]   the checks named, or all of them

windows_package_checks=(
    portable-zip
    manifest
    current-user
    all-users
    administrator-chooses
    modes-side-by-side
    given-folder
    browsed-folder
    earlier-copy-kept
    documents-moved
    msi
    msi-and-all-users-copy
    signing
)

source "$root/scripts/check_suite.sh"
source "$root/packaging/windows/check_helpers.sh"
for check in "${windows_package_checks[@]}"; do
    source "$root/packaging/windows/checks/$check.sh"
done
unset check

# A check that fails part-way leaves nothing running in its prefix.
after_check() { wineserver --kill 2>/dev/null || true; }

package_checks() {
    mkdir -p "$pictures"
    start_private_display 1920x1080
    trap stop_private_display EXIT
    run_checks windows_package_checks "$@"
}
