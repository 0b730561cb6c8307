# bash scripts/dev.sh package --check install-start-purge
# Installs: the .deb with apt-get in a throwaway Debian root made from the machine's own apt
#   sources, with its dependencies; starts the program there under Xvfb; purges it
# Reads: the install's and the purge's output, the program's windows and processes, the package's
#   files in the root
# Must hold: apt installs it; the program's main window shows with its title and icon, and so
#   does an editor opened from it; the program still runs 3 seconds later; once closed, none of its
#   processes is left; after the purge none of the package's files is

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
    check_shipped_windows "$session" "${version%%-*}" || {
        cat "$work/program.log"
        fail "$window_failure"
    }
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

check_install_start_purge() {
    make_clean_root
    install_in_root
    start_in_root
    purge_from_root
}
