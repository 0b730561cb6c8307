# Sourced by release.sh, after debian_roots.sh: the Debian files of a release, each made from the
# commit that is checked out. stable_release_package RELEASE NUMBER OUT builds and checks the
# package for that stable release (bookworm 12, trixie 13) in a clean root of it, with the version
# suffix ~debNUMBERu1, and copies the .deb and its .buildinfo, which must name no taint, to OUT.
# source_package OUT writes the project's own Debian source package (.dsc, orig tarball, Debian
# tarball) to OUT.
# source_package_builds RELEASE DIR shows that the source package in DIR builds from its files
# alone in a clean root of RELEASE.

stable_release_package() {
    local release=$1 number=$2 out=$3 work
    work=$(mktemp -d)
    fresh_debian_build_root "$release" "$work/tree"
    # The package check takes the files that git tracks.
    git clone --quiet "$root" "$work/tree/project"
    local status=0
    # The root brought up to the archive as it is today, however long ago the cached one was made,
    # so that the build's environment, which its .buildinfo lists, is the archive's.
    run_in_debian_root "$work/tree" ORVANE_DEBIAN_RELEASE_SUFFIX="~deb${number}u1" sh -c '
        apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get dist-upgrade -y -qq >/dev/null &&
            exec bash /project/packaging/debian/package.sh' || status=$?
    local built="$work/tree/project/build/packages" buildinfo
    buildinfo=$(compgen -G "$built/*~deb${number}u1_*.buildinfo") || true
    # A build that anything but the release's own packages could reach is no release build.
    if ((status == 0)) && grep -A4 '^Build-Tainted-By:' "$buildinfo" >&2; then
        echo "the build for Debian $number is tainted (above)" >&2
        status=1
    fi
    if ((status == 0)); then
        # The debug symbols' package stays out of the release, as before.
        cp "$built/orvane-experimentalist_"*"~deb${number}u1_"*.{deb,buildinfo} "$out/"
    fi
    rm -rf "$work"
    return "$status"
}

source_package() {
    local out=$1 work name version upstream
    name=$(cd "$root" && dpkg-parsechangelog -S Source)
    version=$(cd "$root" && dpkg-parsechangelog -S Version)
    upstream=${version%-*}
    work=$(mktemp -d)
    # git archive gives the same bytes for the same commit; the files carry the commit's time.
    git -C "$root" archive --format=tar --prefix="$name-$upstream/" HEAD -- . ':!debian' |
        xz -9 --threads=1 >"$work/${name}_$upstream.orig.tar.xz"
    tar -xf "$work/${name}_$upstream.orig.tar.xz" -C "$work"
    git -C "$root" archive HEAD debian | tar -xf - -C "$work/$name-$upstream"
    (cd "$work/$name-$upstream" && dpkg-source --build .) >"$work/dpkg-source.log" 2>&1 || {
        cat "$work/dpkg-source.log" >&2
        rm -rf "$work"
        return 1
    }
    cp "$work/${name}_$upstream.orig.tar.xz" "$work/${name}_$version.debian.tar.xz" \
        "$work/${name}_$version.dsc" "$out/"
    rm -rf "$work"
}

source_package_builds() {
    local release=$1 dir=$2 work dsc status=0
    work=$(mktemp -d)
    fresh_debian_root "$release" "$work/tree"
    mkdir -p "$work/tree/source"
    dsc=$(basename "$(compgen -G "$dir/*.dsc")")
    cp "$dir/$dsc" "$dir/${dsc%%_*}"_*.orig.tar.xz "$dir/${dsc%.dsc}.debian.tar.xz" \
        "$work/tree/source/"
    run_in_debian_root "$work/tree" sh -c '
        set -e
        cd /source
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            build-essential dpkg-dev >/dev/null
        dpkg-source --extract "$1" built >/dev/null
        cd built
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq . >/dev/null
        dpkg-buildpackage -b -us -uc >../build.log 2>&1 || { tail -n 30 ../build.log; exit 1; }
        tail -n 3 ../build.log
        ls -1 /source/*.deb' sh "$dsc" || status=$?
    rm -rf "$work"
    return "$status"
}
