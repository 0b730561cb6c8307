#!/usr/bin/env bash
# Runs a program as a Wayland client of KDE's compositor, kwin_wayland, nested in an X server of
# its own, where kwin gives its seat a keyboard and a pointer that xdotool drives through the X
# server: on_kwin.sh WIDTHxHEIGHT PROGRAM [ARGUMENT...]. A compositor that does not start fails.
set -euo pipefail
size=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_display.sh"
compositor=
end_compositor() {
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
    stop_private_display
}
trap end_compositor EXIT
start_private_display "${size%x*}x$((${size#*x} + 100))"
# kwin_wayland carries a file capability, which a process may not be let take (a container, root
# without that capability): a copy carries none, and kwin needs none of it to run nested.
cp /usr/bin/kwin_wayland "$XDG_RUNTIME_DIR/kwin_wayland"
socket=wayland-orvane-kwin
"$XDG_RUNTIME_DIR/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" \
    --width "${size%x*}" --height "${size#*x}" --no-lockscreen --no-global-shortcuts \
    >"$XDG_RUNTIME_DIR/kwin.log" 2>&1 &
compositor=$!
for ((wait = 0; wait < 200; wait++)); do
    [[ ! -S $XDG_RUNTIME_DIR/$socket ]] || break
    kill -0 "$compositor" 2>/dev/null || break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || {
    echo "kwin_wayland took no clients:" >&2
    cat "$XDG_RUNTIME_DIR/kwin.log" >&2
    exit 1
}
# The pointer rests over kwin's window, which then has the X server's keyboard.
xdotool mousemove 10 10
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus" "$@"
