# bash scripts/windows.sh package --check msi-and-all-users-copy
# Installs: the .msi over the installer's all-users copy, and the installer with /S /AllUsers over
#   the .msi's copy, each in a fresh prefix; then a per-user copy beside either
# Reads: the exit codes, and each copy's files, entry and key before and after
# Must hold: each is refused (msiexec's 1603, the installer's 4), the other copy whole and no entry
#   of the refused one made; the per-user copy installs beside either

# The .msi's copy: its files and its entry. Wine puts its Start-menu entry where the per-user
# installer puts its own (msi_start_menu_shortcut), so the entry is left out.
msi_copy() {
    (cd "$(installed_folder all-users)" 2>/dev/null && find . -type f -exec sha256sum {} + | sort -k 2)
    wine reg query "$(msi_uninstall_key "$1")" 2>/dev/null | tr -d '\r'
    return 0
}

check_msi_and_all_users_copy() {
    local code copy status=0
    say "check: the .msi and the installer's all-users copy, each refused over the other"
    code=$(product_code "$build/packaging/release.wxi")

    fresh_wine_prefix "$wine_prefixes/msi-over-installer"
    install_silently "$(installer)" /S /AllUsers
    copy=$(copy_of all-users)
    timeout 300 wine msiexec /i "$(windows_path "$(msi_package)")" /qn || status=$?
    wineserver --wait
    # Windows Installer ends a failed launch condition with 1603, of which Wine hands on the low byte.
    ((status == 1603 % 256)) || fail "msiexec /i over the all-users copy ended with exit code $status"
    echo "msiexec /i $(basename "$(msi_package)") /qn over the all-users copy: refused, exit code" \
        "$status (the low byte of 1603)"
    ! wine reg query "$(msi_uninstall_key "$code")" >/dev/null 2>&1 ||
        fail "the refused .msi made its entry {$code}"
    check_kept "the all-users copy" "$copy" "$(copy_of all-users)"
    install_silently "$(installer)" /S /CurrentUser
    [[ -n $(copy_of current-user) ]] || fail "the per-user copy did not install beside the all-users one"
    check_kept "the all-users copy" "$copy" "$(copy_of all-users)"
    echo "the all-users copy is whole, and a per-user copy installed beside it"

    fresh_wine_prefix "$wine_prefixes/installer-over-msi"
    msiexec_quietly /i "$(msi_package)"
    copy=$(msi_copy "$code")
    install_refused 4 "$(installer)" /S /AllUsers
    ! wine reg query "$(uninstall_key all-users)" >/dev/null 2>&1 ||
        fail "the refused installer made its key $(uninstall_key all-users)"
    check_kept "the .msi's copy" "$copy" "$(msi_copy "$code")"
    install_silently "$(installer)" /S /CurrentUser
    [[ -n $(copy_of current-user) ]] || fail "the per-user copy did not install beside the .msi's"
    check_kept "the .msi's copy" "$copy" "$(msi_copy "$code")"
    echo "the .msi's copy is whole, and a per-user copy installed beside it"
}
