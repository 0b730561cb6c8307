#!/usr/bin/env bash
# Installs the build as a user would and starts the installed program itself, not a test that
# links its libraries, on an X server of its own: its windows must carry their titles and the
# program's icon. shipped_program.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../scripts/private_display.sh"
source "$here/../scripts/shipped_windows.sh"
prefix=$(mktemp -d)
program=
trap 'kill "$program" 2>/dev/null; stop_private_display; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
start_private_display 1024x768
DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus" QT_QPA_PLATFORM=xcb \
    "$prefix/bin/orvane-experimentalist" &
program=$!
check_shipped_windows "$program" "$version" || {
    echo "FAILED: $window_failure"
    exit 1
}
echo "the installed program's windows carry their titles and its icon"
