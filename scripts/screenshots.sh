#!/usr/bin/env bash
# Retakes the README's pictures of the main window and a laboratory editor under a private X
# server (Xvfb), so that they can be refreshed after any change: each window as filled, then with
# the keyboard focus in a field, and the main window with its State list open.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output="$root/docs/screenshots"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"
ensure_packages xvfb

bash "$root/scripts/dev.sh" build
mkdir -p "$output"

trap stop_private_display EXIT
start_private_display 1024x900
unset QT_QPA_PLATFORM

"$root/build/tests/take_screenshots" "$output"
