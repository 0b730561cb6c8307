# bash scripts/dev.sh package --check lintian
# Reads: lintian --pedantic on the .changes and every package it lists
# Must hold: no error and no warning; each override in debian/ carries its reason

check_lintian() {
    step "lintian on $(basename "$changes") and the packages it lists, the .deb among them"
    local report
    report=$(lintian --display-info --pedantic --fail-on error,warning "$changes" 2>&1) || {
        echo "$report"
        fail "lintian reports errors or warnings"
    }
    echo "${report:-lintian reports nothing}"
    echo "overridden, each with its reason: $(grep -hv '^#' "$root"/debian/*lintian-overrides)"
}
