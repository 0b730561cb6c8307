#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes the desktop and the window use, and
# into the Windows icon file. Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
# The results are committed; run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../app/desktop"

name=orvane-experimentalist
sizes=(16 32 48 64 128 256)
mkdir -p icons
for size in "${sizes[@]}"; do
    rsvg-convert -w "$size" -h "$size" "$name.svg" -o "icons/$name-$size.png"
done
convert "icons/$name-16.png" "icons/$name-32.png" "icons/$name-48.png" "icons/$name-256.png" \
    "$name.ico"
