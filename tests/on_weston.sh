#!/usr/bin/env bash
# Runs a program as a Wayland client of weston's headless compositor, whose output has the given
# size and whose desktop shell draws its panel along the top, as on a desktop:
# on_weston.sh WIDTHxHEIGHT PROGRAM [ARGUMENT...]. A compositor that does not start fails.
set -euo pipefail
size=$1
shift
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=wayland-orvane-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}" \
    --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
for ((wait = 0; wait < 100; wait++)); do
    [[ -S $runtime/$socket ]] && break
    if ! kill -0 "$compositor" 2>/dev/null; then
        echo "weston ended before it took clients:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.1
done
[[ -S $runtime/$socket ]] || {
    echo "weston gave no socket within 10 seconds:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
}
# The panel is a client of the shell's own, which weston starts once it takes clients.
sleep 1
# The headless compositor gives its seat no keyboard, and Qt 6.4's Wayland text input then reads
# the keyboard that is not there; the compose input method is what a desktop without an input
# method server uses.
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" "$@"
