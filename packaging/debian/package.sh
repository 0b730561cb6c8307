#!/usr/bin/env bash
# Builds the Debian package from debian/ into build/packages/, then runs its checks, in this order,
# or only those named:
#
#   package.sh [--check NAME]...
#
# Each check lives in checks/NAME.sh, which says what it reads and what must hold. Where no clean
# root can be made for install-start-purge it fails, unless ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1
# allows the install, the start and the purge on this machine itself.
set -euo pipefail

debian_package_checks=(
    lintian
    metainfo
    desktop-entry
    manual-page
    install-start-purge
    reproducible
)

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
packages="$root/build/packages"
source "$root/scripts/debian_packages.sh"
source "$root/scripts/debian_roots.sh"
source "$root/scripts/private_display.sh"
source "$root/scripts/shipped_windows.sh"
source "$root/scripts/check_suite.sh"
for check in "${debian_package_checks[@]}"; do
    source "$root/packaging/debian/checks/$check.sh"
done
unset check

named_checks checks debian_package_checks "$@" || exit 2
ensure_packages build-essential debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils \
    man-db mmdebstrap xvfb xdotool x11-utils reprotest diffoscope-minimal faketime disorderfs \
    locales
# What debian/control asks to build with, from the release's own archive, where it is missing.
if ! (cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1) && [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends "$root" \
        >/dev/null
fi

name=$(cd "$root" && dpkg-parsechangelog -S Source)
# A build for one stable release carries its own version, ~deb13u1 for Debian 13 say, below the
# plain one and above the build for the release before, as Debian's own uploads to several
# releases do; ORVANE_DEBIAN_RELEASE_SUFFIX names it.
suffix=${ORVANE_DEBIAN_RELEASE_SUFFIX:-}
version=$(cd "$root" && dpkg-parsechangelog -S Version)$suffix
arch=$(dpkg --print-architecture)
deb="$packages/${name}_${version}_$arch.deb"
changes="$packages/${name}_${version}_$arch.changes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The files git tracks or would track, as they are in the work tree.
project_files() {
    local file
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [[ -f $file ]] && printf '%s\0' "$file"
    done
}

copy_project_files() {
    mkdir -p "$1"
    (cd "$root" && project_files | tar --null -T - -cf -) | tar -xf - -C "$1"
    [[ -z $suffix ]] || add_release_entry "$1/debian/changelog"
}

# The changelog entry of the build for this release, dated a minute after the entry it rebuilds,
# so that every build of it gives the same bytes.
add_release_entry() {
    local changelog=$1 entry
    entry=$(
        cd "$(dirname "$changelog")/.."
        printf '%s (%s) %s; urgency=medium\n\n  * Build for %s.\n\n -- %s  %s' \
            "$name" "$version" "$(machine_codename)" "$(. /etc/os-release && echo "$PRETTY_NAME")" \
            "$(dpkg-parsechangelog -S Maintainer)" \
            "$(LC_ALL=C date -u -R -d "@$(($(dpkg-parsechangelog -S Timestamp) + 60))")"
    )
    printf '%s\n\n' "$entry" | cat - "$changelog" >"$changelog.new"
    mv "$changelog.new" "$changelog"
}

# The .buildinfo records the number of jobs among the build's environment, so it is the same on
# every machine, whatever its processors.
build_jobs=4

# dpkg-genbuildinfo dates the .buildinfo by the clock. Written again at the time of the changelog
# entry that the package is built from, which its files carry too, it is the same file on every
# rebuild; the .changes, which holds its checksum, is written again after it.
date_build_information() (
    cd "$1" &&
        epoch=$(dpkg-parsechangelog -STimestamp) &&
        SOURCE_DATE_EPOCH=$epoch DEB_BUILD_OPTIONS=parallel=$build_jobs TZ=UTC faketime -f \
            "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" dpkg-genbuildinfo --build=binary &&
        dpkg-genchanges --build=binary >"../$(basename "$changes")"
)

# dpkg-buildpackage writes beside the tree it builds, so it builds a copy of the project's files
# and leaves the work tree as it was. The copy is in the check's own folder: dpkg maps the build
# folder out of the debug information only where its path has no blank or other such character,
# and the build ID of the program, which the package holds, depends on it. What it makes, the
# .buildinfo dated, moves to the folder given, beside the build's log.
build_package_into() {
    local into=$1 built
    built=$(mktemp -d "$work/build.XXXX")
    local tree="$built/$name-${version%-*}" log="$1/build.log"
    rm -rf "$into"
    mkdir -p "$into"
    copy_project_files "$tree"
    (cd "$tree" && DEB_BUILD_OPTIONS=parallel=$build_jobs dpkg-buildpackage -b -us -uc \
        --jobs="$build_jobs" >"$log" 2>&1) || {
        tail -n 40 "$log"
        fail "dpkg-buildpackage, whose log is ${log#"$root/"}"
    }
    date_build_information "$tree" >>"$log" 2>&1 ||
        fail "dating the .buildinfo, whose log is ${log#"$root/"}"
    find "$built" -maxdepth 1 -type f -exec mv -t "$into" {} +
    [[ -e $into/$(basename "$deb") && -e $into/$(basename "$changes") ]] ||
        fail "dpkg-buildpackage made no $(basename "$deb")"
}

build_package() {
    step "building $(basename "$deb") from debian/ (version $version from debian/changelog)"
    build_package_into "$packages"
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -x "$deb" "$work/package"
}

# A check that fails part-way leaves no program running and no display behind.
after_check() {
    end_program || true
    stop_private_display
}

build_package
run_checks debian_package_checks "${checks[@]}"
step "the checks passed: ${deb#"$root/"}"
