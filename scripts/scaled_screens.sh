#!/usr/bin/env bash
# Opens the real windows on scaled 1920 x 1080 screens under Xvfb, each on an X server of its own:
# at 96 dpi, with Xft.dpi 120 and 144 (125 % and 150 %), and with QT_SCALE_FACTOR 1.5 and 2. For
# each it prints the scale factor, the windows' sizes in device pixels, whether the main window was
# fitted into the screen and every widget that is cut off, and keeps the pictures in
# build/scaled-screens/. Fails when a window has anything cut off or off the screen. The picture
# of the focus ring on a scrolled page at QT_SCALE_FACTOR 2 is the one docs/architecture.md shows:
# it is copied to docs/screenshots/main-window-scaled-focus.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output="$root/build/scaled-screens"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"
ensure_packages xvfb x11-xserver-utils

bash "$root/scripts/dev.sh" build
rm -rf "$output"
mkdir -p "$output"

trap stop_private_display EXIT
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

failed=0
# name, X resource database line (or none), environment (or none)
while read -r name resource environment; do
    start_private_display 1920x1080
    [[ $resource == none ]] || echo "$resource" | xrdb -merge
    mkdir -p "$output/$name"
    echo "== $name"
    if ! env ${environment/none/} "$root/build/tests/check_scaled_windows" "$output/$name"; then
        failed=1
    fi
    stop_private_display
done <<'EOF'
96-dpi none none
xft-dpi-120 Xft.dpi:120 none
xft-dpi-144 Xft.dpi:144 none
scale-factor-1.5 none QT_SCALE_FACTOR=1.5
scale-factor-2 none QT_SCALE_FACTOR=2
EOF
cp "$output/scale-factor-2/main-window-comments-focus.png" \
    "$root/docs/screenshots/main-window-scaled-focus.png"
exit "$failed"
