#!/usr/bin/env bash
# Runs the test command as CI does, from a fresh clone of the committed HEAD, in a clean Debian
# root of the release given (bookworm, trixie, testing, ...), made from this machine's own apt
# sources. The root is made once and kept in the cache; each run unpacks a fresh copy of it.
# --desktop installs what the test command needs with everything it recommends, as a desktop has
# it (Mesa's drivers among them), instead of the least that it needs.
#
#   clean_root_test.sh [--desktop] RELEASE [COMMAND...]
set -euo pipefail

recommends=0
[[ ${1:-} != --desktop ]] || { recommends=1; shift; }
release=${1:?usage: $0 [--desktop] RELEASE [COMMAND...]}
shift
command=("$@")
((${#command[@]})) || command=(bash .ci/run)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/debian_packages.sh"
source "$root/scripts/debian_roots.sh"
ensure_packages mmdebstrap debian-archive-keyring util-linux

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh_debian_root "$release" "$work/tree"
git clone --quiet "$root" "$work/tree/project"
echo "== $release root$( ((recommends)) && echo ", a desktop's packages"),"\
    "$(. "$work/tree/etc/os-release" && echo "$PRETTY_NAME"): ${command[*]}"
run_in_debian_root "$work/tree" CI=true ORVANE_INSTALL_RECOMMENDS=$recommends \
    sh -c 'cd /project && exec "$@"' sh "${command[@]}"
