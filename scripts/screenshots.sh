#!/usr/bin/env bash
# Retakes the README's pictures of the main window and a laboratory editor under a private X
# server (Xvfb), so that they can be refreshed after any change: each window as filled, then with
# the keyboard focus in a field, and the main window with its State list open; then both windows
# again under a dark colour scheme, given by the qt5ct platform theme as a desktop gives it; last,
# the main window with an editor open as a Wayland client of weston, on a 1024 x 600 output.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output="$root/docs/screenshots"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"

say() { printf '== %s\n' "$*"; }

prepare() {
    ensure_packages xvfb qt5ct weston qtwayland5
    bash "$root/scripts/dev.sh" build
    mkdir -p "$output"
}

take_light_pictures() {
    say "the toolkit's own palette"
    "$root/build/tests/take_screenshots" "$output"
}

# qt5ct reads its settings from the configuration folder, so a private one leaves the user's alone.
take_dark_pictures() {
    local scheme=/usr/share/qt5ct/colors/darker.conf
    say "qt5ct's colour scheme $scheme"
    [[ -f $scheme ]] || {
        echo "qt5ct has no colour scheme $scheme" >&2
        return 1
    }
    local config pictures
    config=$(mktemp -d)
    pictures=$(mktemp -d)
    mkdir "$config/qt5ct"
    printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
        >"$config/qt5ct/qt5ct.conf"
    local status=0
    XDG_CONFIG_HOME=$config QT_QPA_PLATFORMTHEME=qt5ct \
        "$root/build/tests/take_screenshots" "$pictures" || status=$?
    if ((status == 0)); then
        cp "$pictures/main-window.png" "$output/main-window-dark.png"
        cp "$pictures/laboratory-editor.png" "$output/laboratory-editor-dark.png"
        echo "$output/main-window-dark.png"
        echo "$output/laboratory-editor-dark.png"
    fi
    rm -rf "$config" "$pictures"
    return "$status"
}

# weston's headless compositor, started with --debug so that its screenshooter may take the picture.
# Its panel shows no clock, which would make every picture another.
take_wayland_picture() {
    say "weston's headless compositor, 1024 x 600"
    local runtime status=0
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    printf '[shell]\nclock-format=none\n' >"$runtime/weston.ini"
    XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" --backend=headless-backend.so \
        --use-pixman --width=1024 --height=600 --socket=wayland-pictures --idle-time=0 --debug \
        >"$runtime/weston.log" 2>&1 &
    local compositor=$!
    sleep 2
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-pictures QT_QPA_PLATFORM=wayland \
        QT_IM_MODULE=compose "$root/build/tests/take_screenshots" "$runtime" || status=$?
    if ((status == 0)); then
        cp "$runtime/wayland.png" "$output/wayland-main-window-and-editor.png"
        echo "$output/wayland-main-window-and-editor.png"
    fi
    kill "$compositor"
    wait "$compositor" 2>/dev/null || true
    rm -rf "$runtime"
    return "$status"
}

prepare
take_wayland_picture
trap stop_private_display EXIT
start_private_display 1024x900
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
take_light_pictures
take_dark_pictures
