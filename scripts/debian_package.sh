#!/usr/bin/env bash
# Builds the Debian package from debian/ into build/packages/ and checks it, one step a function:
# lintian, the metainfo, the desktop entry and the manual page as packaged, then, in a throwaway
# Debian root made from the machine's own apt sources, installing it with its dependencies,
# starting the program until its window shows, and purging it without a file left behind.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages="$root/build/packages"
source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"
ensure_packages debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils man-db \
    mmdebstrap xvfb xdotool x11-utils

name=$(cd "$root" && dpkg-parsechangelog -S Source)
version=$(cd "$root" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb="$packages/${name}_${version}_$arch.deb"
changes="$packages/${name}_${version}_$arch.changes"
work=$(mktemp -d)
trap 'stop_private_display; rm -rf "$work"' EXIT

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

# dpkg-buildpackage writes beside the tree it builds, so it builds a copy of the project's files
# inside build/packages/ and leaves the work tree as it was.
build_package() {
    step "building $(basename "$deb") from debian/ (version $version from debian/changelog)"
    local tree="$packages/$name-${version%-*}"
    rm -rf "$packages"
    mkdir -p "$tree"
    (cd "$root" && project_files | tar --null -T - -cf -) | tar -xf - -C "$tree"
    (cd "$tree" && dpkg-buildpackage -b -us -uc >"$packages/build.log" 2>&1) || {
        tail -n 40 "$packages/build.log"
        fail "dpkg-buildpackage, whose log is build/packages/build.log"
    }
    [[ -e $deb && -e $changes ]] || fail "dpkg-buildpackage made no $(basename "$deb")"
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -x "$deb" "$work/package"
}

lint_package() {
    step "lintian on $(basename "$changes") and the packages it lists, the .deb among them"
    local report
    report=$(lintian --display-info --pedantic --fail-on error,warning "$changes" 2>&1) || {
        echo "$report"
        fail "lintian reports errors or warnings"
    }
    echo "${report:-lintian reports nothing}"
    echo "overridden, each with its reason: $(grep -hv '^#' "$root"/debian/*lintian-overrides)"
}

check_metainfo() {
    local metainfo
    metainfo=$(find "$work/package/usr/share/metainfo" -name '*.metainfo.xml')
    step "appstreamcli validate --no-net --pedantic on ${metainfo#"$work/package"}"
    appstreamcli validate --no-net --pedantic --explain "$metainfo" ||
        fail "the metainfo is not valid"
}

check_desktop_entry() {
    local entry="$work/package/usr/share/applications/$name.desktop" report
    step "desktop-file-validate on ${entry#"$work/package"}"
    report=$(desktop-file-validate "$entry" 2>&1) && [[ -z $report ]] ||
        fail "desktop-file-validate: $report"
    echo "desktop-file-validate reports nothing"
}

check_manual_page() {
    local page="$work/package/usr/share/man/man1/$name.1.gz" warnings
    step "man --warnings -l on ${page#"$work/package"}"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/man.txt")
    [[ -z $warnings ]] || fail "the manual page renders with warnings: $warnings"
    echo "renders without warnings, $(wc -l <"$work/man.txt") lines"
}

# The machine's own binary entries of Debian's suites, as apt itself read them from its
# configuration, one line a repository and suite. Which are Debian's is known from their Release
# files, so the lists are fetched first where they never were.
machine_debian_sources() {
    compgen -G '/var/lib/apt/lists/*Release' >/dev/null || apt-get update -qq
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Target-Of: deb' 'Origin: Debian' 'Identifier: Packages' | sort -u |
        awk '{ key = $1 " " $2; if (!(key in parts)) order[++n] = key
               parts[key] = parts[key] " " $3 }
             END { for (i = 1; i <= n; i++) print "deb " order[i] parts[order[i]] }'
}

# Prints where the package is to be tried: a fresh Debian root, or / when none can be made.
make_clean_root() {
    local codename sources
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    step "a throwaway Debian ${codename:-release} root, from the machine's apt sources" >&2
    sources=$(machine_debian_sources | awk -v suite="$codename" '$3 ~ ("^" suite "(-|$)")')
    if [[ -n $codename && -n $sources ]] &&
        mmdebstrap --variant=apt --quiet "$codename" "$work/root" - <<<"$sources" >&2; then
        echo "made with mmdebstrap from these entries of the machine's apt configuration:" >&2
        echo "$sources" | sed 's/^/  /' >&2
        echo "$work/root"
    else
        echo "NO CLEAN ROOT: no Debian ${codename:-release} source is configured or mmdebstrap" \
            "failed; the package is tried on this machine itself" >&2
        echo /
    fi
}

# Runs a command in the root under test, with /proc and /dev mounted in a namespace of its own,
# so that the mounts end with the command.
in_root() {
    local target=$1
    shift
    if [[ $target == / ]]; then
        "$@"
    else
        unshare --mount --fork sh -c 'mount -t proc proc "$0/proc" && mount --rbind /dev "$0/dev" &&
            exec chroot "$0" "$@"' "$target" "$@"
    fi
}

described() { if [[ $1 == / ]]; then echo "this machine"; else echo "the clean root"; fi; }

listed_files() { dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }'; }

install_in_root() {
    local target=$1
    step "apt-get install ./$(basename "$deb") in $(described "$target")"
    cp "$deb" "$target/tmp/"
    in_root "$target" apt-get update -qq
    in_root "$target" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 || {
        tail -n 30 "$work/install.log"
        fail "apt-get install"
    }
    grep -E 'newly installed' "$work/install.log"
    echo "installed:" \
        "$(in_root "$target" dpkg-query -W -f='${Package} ${Version} ${Status}' "$name")"
}

# The program runs in the root and shows its window on an X server of this machine's: the
# server's abstract socket is reached from any root.
start_in_root() {
    local target=$1 program window
    step "starting /usr/bin/$name in $(described "$target"), under Xvfb"
    start_private_display 1920x1080
    in_root "$target" env -i DISPLAY="$DISPLAY" HOME=/root XDG_RUNTIME_DIR=/tmp \
        "/usr/bin/$name" >"$work/program.log" 2>&1 &
    program=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --class "$name" | head -n 1) || true
    if [[ -z $window ]]; then
        cat "$work/program.log"
        fail "no window of $name showed within 30 seconds"
    fi
    echo "window $window \"$(xdotool getwindowname "$window")\"," \
        "$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
                                           /Map State:/ { s = $3 } END { print w "x" h ", " s }')"
    sleep 3
    kill -0 "$program" 2>/dev/null || fail "$name ended by itself: $(cat "$work/program.log")"
    echo "still running 3 seconds later; closed"
    kill "$program"
    wait "$program" 2>/dev/null || true
    stop_private_display
}

purge_from_root() {
    local target=$1 left
    step "apt-get purge $name in $(described "$target"), then every file of the package looked for"
    in_root "$target" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$name" \
        >"$work/purge.log" 2>&1 || {
        cat "$work/purge.log"
        fail "apt-get purge"
    }
    left=$(listed_files | while read -r path; do
        if [[ -e $target$path || -L $target$path ]]; then echo "$path"; fi
    done)
    if [[ -d $target/usr/share/doc/$name ]]; then left+=" /usr/share/doc/$name/"; fi
    [[ -z $left ]] || fail "left after the purge: $left"
    echo "none of the package's $(listed_files | wc -l) files is left"
}

build_package
lint_package
check_metainfo
check_desktop_entry
check_manual_page
target=$(make_clean_root)
install_in_root "$target"
start_in_root "$target"
purge_from_root "$target"
step "every check passed: ${deb#"$root/"}"
