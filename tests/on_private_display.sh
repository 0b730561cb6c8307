#!/usr/bin/env bash
# Runs a program on the xcb platform, on an X server of its own with a screen of the given size,
# as on a desktop: on_private_display.sh WIDTHxHEIGHT PROGRAM [ARGUMENT...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_display.sh"
trap stop_private_display EXIT
start_private_display "$1"
shift
# With no session bus named, the D-Bus library would try to start one for the X display, and its
# failed attempt leaks a buffer that the sanitizer build reports. A desktop keeps its session bus
# in the runtime folder, and the private one holds none.
DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus" QT_QPA_PLATFORM=xcb "$@"
