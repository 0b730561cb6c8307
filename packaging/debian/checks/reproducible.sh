# bash scripts/dev.sh package --check reproducible
# Reads: two more builds of the same files under other paths, the second with reprotest's
#   variations, compared with diffoscope; and one more build as this script makes it
# Must hold: both give the same bytes, and the .deb in build/packages/ is those bytes; every file
#   that the build makes and a release ships (the .deb, the .buildinfo, the .changes) is the same
#   bytes when the package is built again later

# Two more builds of the same files, each under a path of its own, compared by reprotest with
# diffoscope: the second with every variation reprotest brings but user_group, which needs a
# second account and sudo set up on this machine. Its Estonian locale is compiled into the work
# folder, so that the locale variation takes effect without adding locales to the machine. Half
# the processors build the first, more the second. The .deb in build/packages/ must be the same
# bytes as theirs.
check_reproducible() {
    local source="$work/source" results="$work/reprotest" locales="$work/locales" status=0
    step "reprotest: two more builds under other paths and reprotest's variations, compared"
    copy_project_files "$source"
    mkdir -p "$locales"
    localedef -i et_EE -f UTF-8 "$locales/et_EE.UTF-8" || fail "localedef et_EE.UTF-8"
    LOCPATH=$locales TMPDIR=$work reprotest --verbosity 1 --vary=-user_group \
        --min-cpus=$((($(nproc) + 1) / 2)) --store-dir "$results" --source-root "$source" \
        'dpkg-buildpackage -b -us -uc' '../*.deb' >"$packages/reprotest.log" 2>&1 || status=$?
    sed -n -E 's/^INFO:reprotest(\.build)?:((build "|[A-Z_]+ variation).*)/  \2/p' \
        "$packages/reprotest.log"
    case $status in
    0) ;;
    1)
        cp "$results/experiment-1.diffoscope.out" "$packages/diffoscope.txt"
        cat "$packages/diffoscope.txt"
        fail "the two builds differ; diffoscope's report is build/packages/diffoscope.txt"
        ;;
    *)
        tail -n 40 "$packages/reprotest.log"
        fail "reprotest could not build, exit code $status; its log is build/packages/reprotest.log"
        ;;
    esac
    echo "the same bytes both times:"
    sed 's/^/  /' "$results/SHA256SUMS"
    compare_with_rebuild "$deb" "$results/control/$(basename "$deb")"
    echo "and $(basename "$deb") in build/packages/ is the same bytes as theirs"
    same_files_when_built_again
}

# reprotest's varied builds write .buildinfo files of their own, which record the variations;
# the files as this script dates them must come out the same from a build at another time.
same_files_when_built_again() {
    local again="$work/again" file compared=()
    step "one more build as this script makes it, every file compared with build/packages/"
    build_package_into "$again"
    for file in "$again"/*; do
        [[ $(basename "$file") != build.log ]] || continue
        compare_with_rebuild "$packages/$(basename "$file")" "$file"
        compared+=("$(basename "$file")")
    done
    echo "the same bytes: ${compared[*]}"
}

compare_with_rebuild() {
    cmp -s "$1" "$2" && return 0
    diffoscope "$1" "$2" >"$packages/diffoscope.txt" || true
    cat "$packages/diffoscope.txt"
    fail "build/packages/$(basename "$1") differs from its rebuild; diffoscope's report is" \
        "build/packages/diffoscope.txt"
}
