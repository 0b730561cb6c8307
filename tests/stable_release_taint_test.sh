#!/usr/bin/env bash
# The release's build for a stable release copies its .deb and .buildinfo only where the
# .buildinfo names no taint. The clean root and the build in it are stood in for: the build leaves
# a .buildinfo of each kind, as dpkg-genbuildinfo writes them.
set -uo pipefail
source "$(dirname "$0")/../packaging/debian/stable_releases.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/checkout
failures=0

# The stand-ins: an empty root, a clone that is a folder, and a build that writes its files.
fresh_debian_build_root() { mkdir -p "$2"; }
git() { mkdir -p "${@: -1}"; }
run_in_debian_root() {
    local packages="$1/project/build/packages" base=orvane-experimentalist_1.2-1~deb12u1_amd64
    mkdir -p "$packages"
    echo deb >"$packages/$base.deb"
    printf 'Format: 1.0\nSource: orvane-experimentalist\n%sBuild-Date: %s\n' "$buildinfo_taint" \
        "Thu, 01 Jan 2026 00:01:00 +0000" >"$packages/$base.buildinfo"
}

expect() {
    local what=$1 taint=$2 outcome=$3 status=0 copied
    buildinfo_taint=$taint
    rm -rf "$work/out"
    mkdir -p "$work/out"
    stable_release_package bookworm 12 "$work/out" 2>"$work/said" || status=$?
    copied=$(ls "$work/out" | paste -sd ' ')
    if [[ $outcome == copied && $status -eq 0 && -n $copied ]] ||
        [[ $outcome == refused && $status -ne 0 && -z $copied ]]; then
        echo "ok: $what: $outcome"
    else
        echo "FAILED: $what should be $outcome: exit $status, copied \"$copied\";" \
            "$(cat "$work/said")"
        failures=$((failures + 1))
    fi
}

expect "an untainted build" "" copied
expect "a build on a merged /usr" \
    "$(printf 'Build-Tainted-By:\n merged-usr-via-aliased-dirs\n')"$'\n' refused
expect "a build tainted by files in /usr/local" \
    "$(printf 'Build-Tainted-By:\n usr-local-has-programs\n')"$'\n' refused
((failures == 0))
