# bash scripts/dev.sh package --check metainfo
# Reads: the package's AppStream metainfo, with appstreamcli validate --no-net --pedantic
# Must hold: the package holds it, and it is valid

check_metainfo() {
    local metainfo
    metainfo=$(find "$work/package/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null || true)
    [[ -n $metainfo ]] || fail "the package holds no metainfo in /usr/share/metainfo/"
    step "appstreamcli validate --no-net --pedantic on ${metainfo#"$work/package"}"
    appstreamcli validate --no-net --pedantic --explain "$metainfo" ||
        fail "the metainfo is not valid"
}
