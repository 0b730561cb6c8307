# bash scripts/dev.sh package --check desktop-entry
# Reads: the package's desktop entry, with desktop-file-validate
# Must hold: it reports nothing

check_desktop_entry() {
    local entry="$work/package/usr/share/applications/$name.desktop" report
    step "desktop-file-validate on ${entry#"$work/package"}"
    report=$(desktop-file-validate "$entry" 2>&1) && [[ -z $report ]] ||
        fail "desktop-file-validate: $report"
    echo "desktop-file-validate reports nothing"
}
