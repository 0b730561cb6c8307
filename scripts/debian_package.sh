#!/usr/bin/env bash
# Builds the Debian package from debian/ into build/packages/ and checks it, one step a function:
# lintian, the metainfo, the desktop entry and the manual page as packaged, then, in a throwaway
# Debian root made from the machine's own apt sources, installing it with its dependencies,
# starting the program until its window shows, and purging it without a file left behind; last,
# two more builds under other paths and reprotest's variations, which must give the same bytes.
# Where no such root can be made it stops, unless ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1 allows
# the install, the start and the purge on this machine itself.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages="$root/build/packages"
source "$root/scripts/debian_packages.sh"
source "$root/scripts/debian_roots.sh"
source "$root/scripts/private_display.sh"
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
trap 'end_program || true; stop_private_display; rm -rf "$work"' EXIT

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

# dpkg-buildpackage writes beside the tree it builds, so it builds a copy of the project's files
# and leaves the work tree as it was. The copy is in the check's own folder: dpkg maps the build
# folder out of the debug information only where its path has no blank or other such character,
# and the build ID of the program, which the package holds, depends on it. What it makes moves
# to build/packages/.
build_package() {
    step "building $(basename "$deb") from debian/ (version $version from debian/changelog)"
    local built="$work/build" tree="$work/build/$name-${version%-*}"
    rm -rf "$packages"
    mkdir -p "$packages"
    copy_project_files "$tree"
    (cd "$tree" && dpkg-buildpackage -b -us -uc >"$packages/build.log" 2>&1) || {
        tail -n 40 "$packages/build.log"
        fail "dpkg-buildpackage, whose log is build/packages/build.log"
    }
    find "$built" -maxdepth 1 -type f -exec mv -t "$packages" {} +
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

# Sets target to where the package is tried, a fresh Debian root, and in_root to the command that
# runs what follows it there: with /proc and /dev mounted in a namespace of its own, so that the
# mounts end with the command, and --kill-child ends the command when unshare is ended.
make_clean_root() {
    local codename sources
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    step "a throwaway Debian ${codename:-release} root, from the machine's apt sources"
    if ! sources=$(machine_debian_sources | awk -v suite="$codename" '$3 ~ ("^" suite "(-|$)")'); then
        no_clean_root "apt could not list this machine's sources"
    elif [[ -z $codename || -z $sources ]]; then
        no_clean_root "this machine's apt configuration has no Debian ${codename:-release} source"
    elif ! mmdebstrap --variant=apt --quiet "$codename" "$work/root" - <<<"$sources"; then
        no_clean_root "mmdebstrap could not make it"
    else
        echo "made with mmdebstrap from these entries of the machine's apt configuration:"
        echo "$sources" | sed 's/^/  /'
        target=$work/root
        in_root=(unshare --mount --fork --kill-child sh -c 'mount -t proc proc "$0/proc" &&
            mount --rbind /dev "$0/dev" && exec chroot "$0" "$@"' "$target")
        "${in_root[@]}" apt-get update -qq || no_clean_root "apt-get update failed in it"
    fi
}

# Without a clean root the package is installed nowhere, unless the user allows this machine.
no_clean_root() {
    [[ ${ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE:-} == 1 ]] ||
        fail "no clean Debian root for the package: $1. The package is built and checked," \
            "but installed nowhere: nothing on this machine was changed. To install, start and" \
            "purge it on this machine itself instead, run again with" \
            "ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1; its dependencies then stay installed."
    if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed'; then
        fail "no clean Debian root for the package: $1; and the check would purge this" \
            "machine's own $name: remove it first to check the package here"
    fi
    echo "NO CLEAN ROOT: $1; as ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1 allows, the package is" \
        "installed, started and purged on this machine itself"
    target=/
    in_root=()
    apt-get update -qq || fail "apt-get update on this machine"
}

described() { if [[ $target == / ]]; then echo "on this machine"; else echo "in the clean root"; fi; }

listed_files() { dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }'; }

install_in_root() {
    local package=$deb
    step "apt-get install ./$(basename "$deb") $(described)"
    if [[ $target != / ]]; then
        cp "$deb" "$target/tmp/"
        package="/tmp/$(basename "$deb")"
    fi
    "${in_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "$package" >"$work/install.log" 2>&1 || {
        tail -n 30 "$work/install.log"
        fail "apt-get install"
    }
    grep -E 'newly installed' "$work/install.log"
    echo "installed:" \
        "$("${in_root[@]}" dpkg-query -W -f='${Package} ${Version} ${Status}' "$name")"
}

# The program runs in the root in a session of its own, whose id is its PID, so that ending the
# session ends whatever it started; it shows its window on an X server of this machine's, whose
# abstract socket is reached from any root.
start_program() {
    setsid "${in_root[@]}" env -i DISPLAY="$DISPLAY" HOME=/root XDG_RUNTIME_DIR=/tmp "$@" \
        >"$work/program.log" 2>&1 &
    session=$!
}

# Sets window to the program's first visible window, or window_failure to why there is none.
await_window() {
    local seconds=$1
    local deadline=$((SECONDS + seconds))
    window=
    while ((SECONDS < deadline)); do
        window=$(xdotool search --onlyvisible --class "$name" 2>/dev/null | head -n 1) || true
        [[ -z $window ]] || return 0
        if ! kill -0 "$session" 2>/dev/null; then
            window_failure="$name ended before a window of it showed"
            return 1
        fi
        sleep 0.5
    done
    window_failure="no window of $name showed within $seconds seconds"
    return 1
}

# The processes of the program's session, and in the clean root any process whose root it is.
program_leftovers() {
    local proc
    {
        ps -o pid=,args= -s "$session" || true
        if [[ $target != / ]]; then
            for proc in /proc/[0-9]*; do
                if [[ $(readlink "$proc/root" 2>/dev/null) == "$target" ]]; then
                    echo "${proc#/proc/} $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
                fi
            done
        fi
    } | sort -u
}

# Ends the program's session, forcibly when it has not ended within 5 seconds, and fails with the
# processes that are left even then.
end_program() {
    [[ -n ${session:-} ]] || return 0
    local tries left
    kill -TERM -- "-$session" 2>/dev/null || true
    for ((tries = 0; tries < 50; tries++)); do
        left=$(program_leftovers)
        [[ -n $left ]] || break
        sleep 0.1
    done
    if [[ -n $left ]]; then
        kill -KILL -- "-$session" 2>/dev/null || true
        sleep 1
        left=$(program_leftovers)
    fi
    wait "$session" 2>/dev/null || true
    session=
    [[ -z $left ]] || {
        echo "left running after $name was closed:" >&2
        echo "$left" >&2
        return 1
    }
}

start_in_root() {
    step "starting /usr/bin/$name $(described), under Xvfb"
    start_private_display 1920x1080
    start_program "/usr/bin/$name"
    await_window 30 || {
        cat "$work/program.log"
        fail "$window_failure"
    }
    echo "window $window \"$(xdotool getwindowname "$window")\"," \
        "$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
                                           /Map State:/ { s = $3 } END { print w "x" h ", " s }')"
    sleep 3
    kill -0 "$session" 2>/dev/null || fail "$name ended by itself: $(cat "$work/program.log")"
    echo "still running 3 seconds later; closed"
    end_program || fail "$name did not end with its session"
    stop_private_display
    echo "none of its session's processes is left$([[ $target == / ]] || echo ", none in the root")"
}

purge_from_root() {
    local left
    step "apt-get purge $name $(described), then every file of the package looked for"
    "${in_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$name" \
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

# Two more builds of the same files, each under a path of its own, compared by reprotest with
# diffoscope: the second with every variation reprotest brings but user_group, which needs a
# second account and sudo set up on this machine. Its Estonian locale is compiled into the work
# folder, so that the locale variation takes effect without adding locales to the machine. Half
# the processors build the first, more the second. The .deb in build/packages/ must be the same
# bytes as theirs.
check_reproducible() {
    local source="$work/source" results="$work/reprotest" locales="$work/locales" status=0
    step "reprotest: two more builds under other paths and reprotest's variations, compared"
    copy_project_files "$source"
    mkdir -p "$locales"
    localedef -i et_EE -f UTF-8 "$locales/et_EE.UTF-8" || fail "localedef et_EE.UTF-8"
    LOCPATH=$locales TMPDIR=$work reprotest --verbosity 1 --vary=-user_group \
        --min-cpus=$((($(nproc) + 1) / 2)) --store-dir "$results" --source-root "$source" \
        'dpkg-buildpackage -b -us -uc' '../*.deb' >"$packages/reprotest.log" 2>&1 || status=$?
    sed -n -E 's/^INFO:reprotest(\.build)?:((build "|[A-Z_]+ variation).*)/  \2/p' \
        "$packages/reprotest.log"
    case $status in
    0) ;;
    1)
        cp "$results/experiment-1.diffoscope.out" "$packages/diffoscope.txt"
        cat "$packages/diffoscope.txt"
        fail "the two builds differ; diffoscope's report is build/packages/diffoscope.txt"
        ;;
    *)
        tail -n 40 "$packages/reprotest.log"
        fail "reprotest could not build, exit code $status; its log is build/packages/reprotest.log"
        ;;
    esac
    echo "the same bytes both times:"
    sed 's/^/  /' "$results/SHA256SUMS"
    compare_with_rebuild "$deb" "$results/control/$(basename "$deb")"
    echo "and $(basename "$deb") in build/packages/ is the same bytes as theirs"
}

compare_with_rebuild() {
    cmp -s "$1" "$2" && return 0
    diffoscope "$1" "$2" >"$packages/diffoscope.txt" || true
    cat "$packages/diffoscope.txt"
    fail "build/packages/$(basename "$1") differs from its rebuild; diffoscope's report is" \
        "build/packages/diffoscope.txt"
}

build_package
lint_package
check_metainfo
check_desktop_entry
check_manual_page
make_clean_root
install_in_root
start_in_root
purge_from_root
check_reproducible
step "every check passed: ${deb#"$root/"}"
