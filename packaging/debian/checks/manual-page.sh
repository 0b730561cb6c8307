# bash scripts/dev.sh package --check manual-page
# Reads: the package's manual page, rendered by man --warnings
# Must hold: it renders without a warning

check_manual_page() {
    local page="$work/package/usr/share/man/man1/$name.1.gz" warnings
    step "man --warnings -l on ${page#"$work/package"}"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/man.txt")
    [[ -z $warnings ]] || fail "the manual page renders with warnings: $warnings"
    echo "renders without warnings, $(wc -l <"$work/man.txt") lines"
}
