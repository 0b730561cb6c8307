# Sourced by release.sh and its test. write_checksums DIR writes DIR/SHA256SUMS over every other
# file below DIR; check_checksums DIR fails, saying why, unless SHA256SUMS lists exactly every
# other file below DIR and each of them still has its sum.
write_checksums() {
    (
        cd "$1"
        find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
            xargs -d '\n' sha256sum >SHA256SUMS
    )
}

check_checksums() {
    (
        cd "$1"
        local present listed missing
        [[ -f SHA256SUMS ]] || {
            echo "no SHA256SUMS in $1" >&2
            return 1
        }
        present=$(find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
        listed=$(sed -E 's/^[0-9a-f]{64} [ *]//' SHA256SUMS | LC_ALL=C sort)
        missing=$(LC_ALL=C comm -3 <(echo "$present") <(echo "$listed"))
        if [[ -n $missing ]]; then
            echo "SHA256SUMS does not list exactly the files of $1:" >&2
            LC_ALL=C comm -23 <(echo "$present") <(echo "$listed") | sed 's/^/  not listed: /' >&2
            LC_ALL=C comm -13 <(echo "$present") <(echo "$listed") | sed 's/^/  not there: /' >&2
            return 1
        fi
        sha256sum --check --quiet --strict SHA256SUMS >&2 || {
            echo "a file of $1 differs from its sum in SHA256SUMS" >&2
            return 1
        }
    )
}
