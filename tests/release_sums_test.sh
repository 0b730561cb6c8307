#!/usr/bin/env bash
# The release's check of its SHA256SUMS: it passes on the sums just written, and fails on a file
# that the sums leave out, on a file changed after its sum was written, and on a listed file that
# is gone.
set -uo pipefail
source "$(dirname "$0")/../packaging/release/sums.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_release() {
    rm -rf "$work/release"
    mkdir -p "$work/release/licences"
    echo program >"$work/release/orvane.deb"
    echo licence >"$work/release/licences/Qt licence.txt"
    write_checksums "$work/release"
}

expect() {
    local outcome=$1 what=$2 status=0
    check_checksums "$work/release" 2>"$work/said" || status=$?
    if [[ ($outcome == passes && $status -eq 0) || ($outcome == fails && $status -ne 0) ]]; then
        echo "ok: $what $outcome"
    else
        echo "FAILED: $what should have $outcome (exit $status): $(cat "$work/said")"
        failures=$((failures + 1))
    fi
}

fresh_release
expect passes "the sums just written"
fresh_release
echo late >"$work/release/orvane.msi"
expect fails "a file left out of the sums"
fresh_release
echo changed >>"$work/release/licences/Qt licence.txt"
expect fails "a file changed after its sum"
fresh_release
rm "$work/release/orvane.deb"
expect fails "a listed file that is gone"
((failures == 0))
