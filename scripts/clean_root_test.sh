#!/usr/bin/env bash
# Runs the test command as CI does, from a fresh clone of the committed HEAD, in a clean Debian
# root of the release given (bookworm, trixie, testing, ...), made from this machine's own apt
# sources. The root is made once and kept in the cache; each run unpacks a fresh copy of it.
set -euo pipefail

release=${1:?usage: $0 RELEASE [COMMAND...]}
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
echo "== $release root, $(. "$work/tree/etc/os-release" && echo "$PRETTY_NAME"): ${command[*]}"
run_in_debian_root "$work/tree" CI=true sh -c 'cd /project && exec "$@"' sh "${command[@]}"
