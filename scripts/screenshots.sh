#!/usr/bin/env bash
# Retakes the README's pictures of the main window and a laboratory editor under a private X
# server (Xvfb), so that they can be refreshed after any change: each window as filled, then with
# the keyboard focus in a field, and the main window with its State list open.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output="$root/docs/screenshots"

source "$root/scripts/debian_packages.sh"
ensure_packages xvfb

bash "$root/scripts/dev.sh" build
mkdir -p "$output"

runtime=$(mktemp -d)
cleanup() {
    kill "${server:-}" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor it is given.
exec {display_fd}<> <(:)
# At 96 dpi, a screen at Windows' 100 %: Xvfb's own 100 dpi would scale the windows by 1.04.
Xvfb -displayfd "$display_fd" -screen 0 1024x900x24 -dpi 96 -nolisten tcp &
server=$!
read -r -u "$display_fd" display
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime"
unset QT_QPA_PLATFORM

"$root/build/tests/take_screenshots" "$output"
