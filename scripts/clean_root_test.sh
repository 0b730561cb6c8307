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
cache=${ORVANE_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-roots}
source "$root/scripts/debian_packages.sh"
source "$root/scripts/debian_roots.sh"
ensure_packages mmdebstrap debian-archive-keyring util-linux

tarball="$cache/$release.tar"
[[ -e $tarball ]] || make_debian_root "$release" "$tarball"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
tar -xf "$tarball" -C "$work/tree"
# The root takes the machine's name servers, as a fresh machine gets its own.
cp -L /etc/resolv.conf "$work/tree/etc/resolv.conf"
git clone --quiet "$root" "$work/tree/project"
echo "== $release root, $(. "$work/tree/etc/os-release" && echo "$PRETTY_NAME"): ${command[*]}"
enter_debian_root "$work/tree" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root CI=true LANG=C.UTF-8 sh -c 'cd /project && exec "$@"' sh "${command[@]}" </dev/null
