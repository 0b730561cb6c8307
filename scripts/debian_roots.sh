# Sourced by the scripts that work in a clean Debian root. The roots come from the archive that
# this machine's own apt configuration names, with another suite where another release is asked.
#
# machine_debian_sources prints the machine's binary entries of Debian's suites, one line a
# repository and suite. debian_sources_for RELEASE prints the entries of that release: the
# machine's own where it is that release, else the main archive's with the suite replaced (and
# no updates or security entries, which a testing root has none of).
# make_debian_root RELEASE TARBALL makes the root with mmdebstrap, kept in TARBALL.
# enter_debian_root DIR COMMAND... runs the command as root of DIR: in a mount and PID namespace of
# its own, entered by pivot_root, so that user namespaces and unshare work inside it, as
# reprotest and the package check need, and every mount ends with the command.
# fresh_debian_root RELEASE DIR unpacks a fresh copy of the release's root, made once and kept in
# the cache, into DIR; fresh_debian_build_root RELEASE DIR the same of a root to build packages in,
# laid out as Debian's own build machines lay out theirs for that release. run_in_debian_root DIR
# COMMAND... runs the command there with a clean environment and no input.

machine_debian_sources() {
    compgen -G '/var/lib/apt/lists/*Release' >/dev/null || apt-get update -qq
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Target-Of: deb' 'Origin: Debian' 'Identifier: Packages' | sort -u |
        awk '{ key = $1 " " $2; if (!(key in parts)) order[++n] = key
               parts[key] = parts[key] " " $3 }
             END { for (i = 1; i <= n; i++) print "deb " order[i] parts[order[i]] }'
}

machine_codename() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

debian_sources_for() {
    local release=$1 codename sources
    codename=$(machine_codename)
    sources=$(machine_debian_sources) || return 1
    if [[ $release == "$codename" ]]; then
        awk -v suite="$codename" '$3 ~ ("^" suite "(-|$)")' <<<"$sources"
    else
        awk -v suite="$codename" -v release="$release" \
            '$3 == suite { $3 = release; print; exit }' <<<"$sources"
    fi
}

make_debian_root() {
    local release=$1 tarball=$2 sources
    shift 2
    sources=$(debian_sources_for "$release") && [[ -n $sources ]] || {
        echo "this machine's apt configuration names no Debian archive for $release" >&2
        return 1
    }
    mkdir -p "$(dirname "$tarball")"
    # A testing suite's Release file may be past its date for this machine's clock.
    mmdebstrap --variant=apt --format=tar --quiet --include=ca-certificates,git,mount \
        --aptopt='Acquire::Check-Valid-Until "false"' "$@" "$release" "$tarball.part" - \
        <<<"$sources" && mv "$tarball.part" "$tarball"
}

enter_debian_root() {
    local dir=$1
    shift
    unshare --mount --pid --fork --kill-child --propagation private sh -c '
        root=$0
        mount --bind "$root" "$root" &&
            mount -t proc proc "$root/proc" &&
            mount --rbind /dev "$root/dev" &&
            mount --rbind /sys "$root/sys" &&
            mount -t tmpfs tmpfs "$root/tmp" &&
            mount -t tmpfs tmpfs "$root/run" &&
            cd "$root" && mkdir -p .old-root && pivot_root . .old-root &&
            umount -l /.old-root && rmdir /.old-root && cd / && exec "$@"' "$dir" "$@"
}

debian_root_cache=${ORVANE_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-roots}

# Unpacks a fresh copy of the release's root, kept in the cache once made, into the folder. A
# third argument names a kind of root, kept apart, and the options that make it.
fresh_debian_root() {
    local release=$1 into=$2 tarball="$debian_root_cache/$1${3:+-$3}.tar"
    [[ -e $tarball ]] || make_debian_root "$release" "$tarball" "${@:4}"
    mkdir -p "$into"
    tar -xf "$tarball" -C "$into"
    # The root takes the machine's name servers, as a fresh machine gets its own.
    cp -L /etc/resolv.conf "$into/etc/resolv.conf"
}

# Debian built its packages for Debian 12 on a /usr that is not merged, and Debian 12's dpkg marks a
# build on a merged one as tainted in its .buildinfo; from Debian 13 on, /usr is merged everywhere
# and dpkg marks nothing.
fresh_debian_build_root() {
    if [[ $1 == bookworm ]]; then
        fresh_debian_root "$1" "$2" unmerged-usr \
            --hook-dir=/usr/share/mmdebstrap/hooks/no-merged-usr
    else
        fresh_debian_root "$1" "$2"
    fi
}

run_in_debian_root() {
    local into=$1
    shift
    enter_debian_root "$into" env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 "$@" </dev/null
}
