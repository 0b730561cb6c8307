#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes the desktop and the window use, and
# into the Windows icon file: 16, 32 and 48 pixels as bitmaps, 256 as the PNG itself, as Windows
# keeps its large icons. rsvg-convert and icotool write the same bytes for the same SVG, so the
# committed files come out unchanged until the SVG changes. The results are committed; run this
# again after changing the SVG.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/debian_packages.sh"
ensure_packages librsvg2-bin icoutils
cd "$root/app/desktop"

name=orvane-experimentalist
sizes=(16 32 48 64 128 256)
mkdir -p icons
for size in "${sizes[@]}"; do
    rsvg-convert -w "$size" -h "$size" "$name.svg" -o "icons/$name-$size.png"
done
icotool --create --output="$name.ico" "icons/$name-16.png" "icons/$name-32.png" \
    "icons/$name-48.png" --raw="icons/$name-256.png"
