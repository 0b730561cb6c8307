#!/usr/bin/env bash
# Makes the release of the commit that is checked out, into release/: a Debian package for each
# supported stable release, each built and checked in a clean root of that release; the project's
# own Debian source package, shown to build in a clean testing root; the Windows packages; the
# licence texts and the Debian source packages of the third-party parts; an SPDX bill of
# materials; a BUILDINFO; SHA256SUMS.
# A second run of the same commit, anywhere, gives the same bytes. dev.sh release runs it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
release="$root/release"
version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
name="orvane-experimentalist-$version"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/debian_roots.sh"
source "$root/packaging/debian/stable_releases.sh"
source "$root/packaging/release/sums.sh"

say() { printf '== %s\n' "$*"; }

# A release is made of a commit and nothing else, so that anyone can make it again.
refuse_uncommitted_changes() {
    local changes
    changes=$(git -C "$root" status --porcelain)
    if [[ -n $changes ]]; then
        {
            echo "The work tree has changes that are not committed;" \
                "a release is made of a commit alone."
            echo "Commit or remove these first:"
            echo "$changes"
        } >&2
        exit 1
    fi
}

# Debian 12 and Debian 13, the stable releases that are supported.
debian_packages() {
    local codename number
    while read -r codename number; do
        say "the Debian package for Debian $number ($codename), in a clean $codename root"
        stable_release_package "$codename" "$number" "$release"
    done <<<$'bookworm 12\ntrixie 13'
}

debian_source_package() {
    say "the Debian source package, then built from its files alone in a clean testing root"
    source_package "$release"
    source_package_builds testing "$release"
}

windows_packages() {
    say "the Windows packages"
    bash "$root/scripts/windows.sh" release "$release"
}

bill_of_materials() {
    local sbom="$release/$name.spdx.json" repository
    # The address that the Windows packages, just built, carry; a fresh clone has no other build.
    repository=$(sed -n 's/^ORVANE_ABOUT_REPOSITORY_URL:[A-Z]*=//p' "$root/build-windows/CMakeCache.txt")
    say "the bill of materials, $(basename "$sbom")"
    /usr/bin/python3 "$root/packaging/release/third_party.py" sbom "$sbom" "$release/sources" \
        "$(git -C "$root" rev-parse HEAD)" "$(commit_time)" "$repository" \
        "$release"/*.deb "$release"/*.exe "$release"/*.msi "$release"/*.zip
    /usr/bin/python3 "$root/tests/sbom/check_sbom.py" "$sbom"
}

commit_time() { git -C "$root" log -1 --format=%ct; }

installed_version() { dpkg-query -W -f='${Version}' "$1"; }

source_version() {
    local dsc
    dsc=$(basename "$(compgen -G "$release/sources/$1_*.dsc")" .dsc)
    echo "${dsc#*_}"
}

build_information() {
    say "BUILDINFO"
    local epoch
    epoch=$(commit_time)
    cat >"$release/BUILDINFO" <<EOF
Release: $name
Commit: $(git -C "$root" rev-parse HEAD)
SOURCE_DATE_EPOCH: $epoch ($(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC')), the commit's time,
  which the Windows packages carry; the Debian package takes its time from debian/changelog.
Built on: $(. /etc/os-release && echo "$PRETTY_NAME"), $(dpkg --print-architecture)
Signed: $([[ -n ${ORVANE_SIGNING_CERTIFICATE:-}${ORVANE_SIGNATURES:-} ]] && echo "yes, the Windows program, uninstaller, installer and .msi (signatures/)" || echo no)

The Debian packages, each built in a clean root of its release, brought up to date from
Debian's archive, with that release's own libraries and tools. Each .deb's .buildinfo lists every
package of its root with its version: a rebuild gives the same bytes where its root holds the same
versions, and where the archive has updated one since, that package is where to look. The source
package builds on Debian testing:
$(cd "$release" && ls -1 ./*.deb ./*.dsc | sed 's|^\./|  |')

The Windows packages, cross-built from Debian's source packages:
  Qt (qtbase-opensource-src) $(source_version qtbase-opensource-src)
  libxml2 $(source_version libxml2)
  ICU (icu) $(source_version icu)
  MinGW-w64: g++-mingw-w64-x86-64-posix $(installed_version g++-mingw-w64-x86-64-posix), binutils-mingw-w64-x86-64 $(installed_version binutils-mingw-w64-x86-64), mingw-w64-x86-64-dev $(installed_version mingw-w64-x86-64-dev)
  NSIS (nsis) $(installed_version nsis)
  msitools (wixl) $(installed_version wixl)
  osslsigncode $(installed_version osslsigncode)
EOF
}

checksums() {
    say "SHA256SUMS, then checked against every file of release/"
    write_checksums "$release"
    check_checksums "$release"
}

refuse_uncommitted_changes
# Unpacking each package for the bill of materials.
ensure_packages p7zip-full msitools unzip python3-jsonschema node-spdx-license-ids \
    node-spdx-exceptions mmdebstrap dpkg-dev xz-utils
rm -rf "$release"
mkdir -p "$release"
debian_packages
debian_source_package
windows_packages
bill_of_materials
build_information
checksums
say "release/ holds $(find "$release" -type f | wc -l) files; SHA256SUMS:"
grep -v -e ' licences/' -e ' sources/' "$release/SHA256SUMS"
