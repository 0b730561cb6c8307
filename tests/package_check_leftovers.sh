#!/usr/bin/env bash
# Run by hand, as root: runs the Debian package's check install-start-purge
# (packaging/debian/package.sh --check install-start-purge) as it is, and
# made to fail three ways by stand-ins put first on its PATH: mmdebstrap failing, the program
# ending at once (the X server stand-in names a display that no server serves), and a program that
# never shows a window and outlives the display's end (chroot runs two sleeps in the root in place
# of the program). With ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1 and no clean root, it must refuse
# when the package is installed here (dpkg-query's stand-in says so). Each run must end as its
# row says. Afterwards the package must stand on this machine as it stood before (installed or
# not: other programs may install other packages meanwhile), and no process of the run's may be
# left: none with the run's marker in its environment, none whose root or working folder is in the
# run's temporary folder; nor any mount there.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

stand_in() {
    local folder=$1 command=$2
    case $command in
    mmdebstrap) printf '#!/bin/sh\necho "mmdebstrap stand-in: fails" >&2\nexit 1\n' ;;
    dpkg-query)
        printf '#!/bin/sh\ncase "$*" in *" orvane-experimentalist") echo "install ok installed" ;;\n'
        printf '*) exec /usr/bin/dpkg-query "$@" ;;\nesac\n'
        ;;
    Xvfb) printf '#!/bin/sh\necho 987 >&3\nexec 3>&-\nexec sleep 600\n' ;;
    chroot)
        printf '#!/bin/sh\ncase "$*" in *" /usr/bin/orvane-experimentalist")\n'
        printf '    exec /usr/sbin/chroot "$1" sh -c "sleep 600 & exec sleep 600" ;;\nesac\n'
        printf 'exec /usr/sbin/chroot "$@"\n'
        ;;
    esac >"$folder/$command"
    chmod +x "$folder/$command"
}

# The package as dpkg knows it on this machine: its status and version, or nothing.
package_here() {
    dpkg-query -W -f='${Status} ${Version}\n' orvane-experimentalist 2>/dev/null || true
}

leftovers() {
    local marker=$1 temporary=$2 proc
    for proc in /proc/[0-9]*; do
        if grep -qxz "ORVANE_CHECK_RUN=$marker" "$proc/environ" 2>/dev/null ||
            [[ $(readlink "$proc/root" 2>/dev/null) == "$temporary"* ||
                $(readlink "$proc/cwd" 2>/dev/null) == "$temporary"* ]]; then
            echo "  ${proc#/proc/} $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
        fi
    done
    grep -F " $temporary" /proc/self/mountinfo | sed 's/^/  mount: /' || true
}

run_case() {
    local case=$1 commands=$2 environment=$3 expected_status=$4 expected_line=$5
    local folder="$scratch/$case" status=0 left failed=0 command
    mkdir -p "$folder/bin" "$folder/tmp"
    for command in ${commands//,/ }; do
        [[ $command == none ]] || stand_in "$folder/bin" "$command"
    done
    echo "== $case: stand-ins $commands, environment $environment;" \
        "expecting exit code $expected_status and \"$expected_line\""
    package_here >"$folder/dpkg-before"
    env ORVANE_CHECK_RUN="$case-$$" TMPDIR="$folder/tmp" PATH="$folder/bin:$PATH" \
        ${environment/none/} bash "$root/packaging/debian/package.sh" \
        --check install-start-purge >"$folder/log" 2>&1 || status=$?
    package_here >"$folder/dpkg-after"
    sleep 2
    if ((status != expected_status)) || ! grep -qF "$expected_line" "$folder/log"; then
        tail -n 30 "$folder/log"
        echo "FAILED: exit code $status" >&2
        failed=1
    else
        grep -F "$expected_line" "$folder/log" | sed 's/^/  /'
    fi
    if ! diff "$folder/dpkg-before" "$folder/dpkg-after"; then
        echo "FAILED: the package's state on this machine changed" >&2
        failed=1
    fi
    left=$(leftovers "$case-$$" "$folder/tmp")
    if [[ -n $left ]]; then
        echo "FAILED: left behind:" >&2
        echo "$left" >&2
        failed=1
    fi
    ((failed == 0)) && echo "  the package's state here as before; no process of the run's left"
    return "$failed"
}

failed=0
# name|stand-ins|environment|exit code|line the run must print
while IFS='|' read -r case commands environment status line; do
    run_case "$case" "$commands" "$environment" "$status" "$line" || failed=1
done <<'EOF'
passes|none|none|0|== the checks passed:
no-clean-root|mmdebstrap|none|1|no clean Debian root for the package: mmdebstrap could not make it
installed-copy-kept|mmdebstrap,dpkg-query|ORVANE_PACKAGE_CHECK_ON_THIS_MACHINE=1|1|the check would purge this machine's own orvane-experimentalist
program-ends-at-once|Xvfb|none|1|the program ended before its window
never-a-window|chroot|none|1|of the program showed within 30 seconds
EOF
exit "$failed"
