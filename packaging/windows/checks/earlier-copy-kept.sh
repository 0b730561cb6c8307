# bash scripts/windows.sh package --check earlier-copy-kept
# Installs: a per-user copy whose uninstaller fails, then the installer over it; a newer build for
#   all users, then the installer over it, without and with /AllowDowngrade
# Reads: the exit codes, and each copy's files, entry and key before and after
# Must hold: over the copy whose uninstaller fails the install stops with 7 and the copy is whole;
#   over the newer copy it stops with 5, the newer copy whole; /AllowDowngrade replaces it

check_earlier_copy_kept() {
    local failing="$packages/failing-uninstaller" newer="$packages/newer" newer_version copy
    say "check: an earlier copy whose uninstaller fails, and a newer copy"
    rm -rf "$failing" "$newer"
    mkdir -p "$failing" "$newer"
    printf '%s\n' "Unicode true" "Target amd64-unicode" 'OutFile "Uninstall.exe"' \
        "RequestExecutionLevel user" "SilentInstall silent" "Function .onInit" "  SetErrorLevel 3" \
        "  Quit" "FunctionEnd" "Section" "SectionEnd" >"$failing/failing.nsi"
    (cd "$failing" && makensis -V1 failing.nsi)
    fresh_wine_prefix "$wine_prefixes/earlier-copy"
    install_silently "$(installer)" /S /CurrentUser
    cp "$failing/Uninstall.exe" "$(installed_folder current-user)/Uninstall.exe"
    copy=$(copy_of current-user)
    install_refused 7 "$(installer)" /S /CurrentUser
    check_kept "the copy whose uninstaller failed" "$copy" "$(copy_of current-user)"
    echo "the copy whose uninstaller ends with exit code 3 is whole, its uninstaller among it"

    newer_version="$((${version%%.*} + 1)).0"
    sed -e "s/\"$version\"/\"$newer_version\"/" -e "s/ $version\"/ $newer_version\"/" \
        -e "s/\"${version}.0.0\"/\"${newer_version}.0.0\"/" "$build/packaging/release.nsh" \
        >"$newer/release.nsh"
    for_the_check make_installer "$newer/newer.exe" "$(staged_files)" "$newer/release.nsh" >/dev/null
    fresh_wine_prefix "$wine_prefixes/earlier-copy"
    install_silently "$newer/newer.exe" /S /AllUsers
    copy=$(copy_of all-users)
    grep -qE "DisplayVersion +REG_SZ +$newer_version\$" <<<"$copy" ||
        fail "the newer build did not install as $newer_version"
    install_refused 5 "$(installer)" /S /AllUsers
    check_kept "the newer copy" "$copy" "$(copy_of all-users)"
    echo "version $version over version $newer_version: refused, the newer copy whole"
    install_silently "$(installer)" /S /AllUsers /AllowDowngrade
    check_uninstall_key "$(uninstall_key all-users)" "$(installed_folder all-users)" >/dev/null
    echo "with /AllowDowngrade, version $version replaced it"
}
