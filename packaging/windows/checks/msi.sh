# bash scripts/windows.sh package --check msi
# Installs: an earlier release's .msi (version 1.1.0, the same upgrade code, another product code,
#   one more file), then this one with msiexec /i /qn; then msiexec /x /qn
# Reads: the prefix before and after; the Apps and Features entries and the product's registered
#   icon; the installed files; the Start-menu entry
# Must hold: the upgrade leaves one entry, with its name, publisher, version and icon, and exactly
#   the shipped files; the entry starts the program in Documents; after the removal the prefix holds
#   what a fresh one holds (Windows Installer's own keys left out)

# Windows Installer puts a per-machine package's entry into the Start menu of all users. Wine's
# takes the installing user's menu for ProgramMenuFolder whatever the package's scope.
msi_start_menu_shortcut() {
    if [[ ! -e "$(start_menu_shortcut all-users)" && -e "$(start_menu_shortcut current-user)" ]]; then
        echo "Wine put the Start-menu entry into the installing user's menu" >&2
        start_menu_shortcut current-user
    else
        start_menu_shortcut all-users
    fi
}

# An earlier release's package: a lower version, the same upgrade code, its own product code, and
# one more file.
build_older_msi() {
    local older="$packages/older-msi" code
    rm -rf "$older"
    mkdir -p "$older"
    cp -r "$(staged_files)" "$older/files"
    echo "only the earlier build ships this" >"$older/files/bin/earlier-only.txt"
    code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), "1.1")).upper())' \
        "$(sed -nE 's/.*<\?define UpgradeCode = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")")
    sed -e "s/<?define Version = \"[^\"]*\"/<?define Version = \"1.1.0\"/" \
        -e "s/<?define ProductCode = \"[^\"]*\"/<?define ProductCode = \"$code\"/" \
        "$build/packaging/release.wxi" >"$older/release.wxi"
    for_the_check make_msi "$older/older.msi" "$older/files" "$older/release.wxi"
}

# Windows Installer keeps a product's registration, its icon among it, under its code packed: each
# of the first three groups reversed, each later byte's two digits swapped.
packed_code() {
    python3 -c 'import sys; g = sys.argv[1].split("-"); swap = lambda t: "".join(t[i + 1] + t[i] for i in range(0, len(t), 2)); print(g[0][::-1] + g[1][::-1] + g[2][::-1] + swap(g[3] + g[4]))' "$1"
}

# check_msi_entry CODE: Apps and Features names the product, its publisher, version and web address,
# and shows the icon of its registration.
check_msi_entry() {
    local values name icon
    values=$(wine reg query "$(msi_uninstall_key "$1")" 2>/dev/null | tr -d '\r') ||
        fail "there is no key $(msi_uninstall_key "$1")"
    echo "$values"
    for name in DisplayName DisplayVersion Publisher URLInfoAbout UninstallString; do
        grep -qE "^ +$name +REG_" <<<"$values" || fail "the .msi's entry has no $name"
    done
    grep -qxF "    DisplayName    REG_SZ    ORVANE Experimentalist XML generator $version" <<<"$values" ||
        fail "DisplayName is not the program's name and version"
    grep -qxF "    Publisher    REG_SZ    ORVANE" <<<"$values" || fail "Publisher is not ORVANE"
    icon=$(wine reg query "HKLM\\Software\\Classes\\Installer\\Products\\$(packed_code "$1")" \
        /v ProductIcon 2>/dev/null | tr -d '\r' | sed -nE 's/^ +ProductIcon +REG_SZ +//p')
    echo "the product's icon: $icon"
    [[ -n $icon && -e $(in_prefix "$icon") ]] || fail "the product has no icon"
}

# Windows Installer keeps its own keys, which every Windows has, but a fresh Wine prefix makes only
# at the first install. Left empty after the removal, they are not the package's.
without_installer_bookkeeping() {
    awk '/^\[HKEY_LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion)\\Installer[]\\]/ {
             held = $0; next }
         held != "" && $0 == "" { held = ""; next }
         held != "" { print held; held = "" }
         { print }' "$1" >"$1.kept"
    mv "$1.kept" "$1"
}

check_msi() {
    local folder older code older_code expected
    say "check: the Windows Installer package"
    code=$(product_code "$build/packaging/release.wxi")
    echo "product code {$code}, upgrade code" \
        "{$(sed -nE 's/.*<\?define UpgradeCode = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")}," \
        "version $(sed -nE 's/.*<\?define Version = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")"
    fresh_wine_prefix "$wine_prefixes/msi"
    prefix_snapshot "$pictures/msi.fresh"
    folder=$(installed_folder all-users)

    build_older_msi
    older="$packages/older-msi"
    older_code=$(product_code "$older/release.wxi")
    msiexec_quietly /i "$older/older.msi"
    [[ -e $folder/bin/earlier-only.txt ]] || fail "the earlier .msi did not install"
    wine reg query "$(msi_uninstall_key "$older_code")" >/dev/null 2>&1 ||
        fail "the earlier .msi made no entry {$older_code}"
    echo "the earlier release, version 1.1.0, product code {$older_code}, is installed"

    msiexec_quietly /i "$(msi_package)"
    ! wine reg query "$(msi_uninstall_key "$older_code")" >/dev/null 2>&1 ||
        fail "the upgrade left the earlier entry {$older_code}"
    check_msi_entry "$code"
    expected=$( (cd "$(staged_files)" && find . -type f | sort) )
    diff <(echo "$expected") <(cd "$folder" && find . -type f | sort) ||
        fail "the upgrade left other files than those shipped"
    echo "after the upgrade: one entry, {$code}, and exactly the shipped files in $(in_windows "$folder")"
    check_shortcut "$(msi_start_menu_shortcut)" '%USERPROFILE%\Documents\' shortcut-msi.png
    wineserver --kill

    msiexec_quietly /x "$(msi_package)"
    prefix_snapshot "$pictures/msi.removed"
    without_installer_bookkeeping "$pictures/msi.removed.HKEY_LOCAL_MACHINE"
    check_same_prefix "$pictures/msi.fresh" "$pictures/msi.removed"
    echo "after msiexec /x the prefix holds what a fresh one holds"
}
