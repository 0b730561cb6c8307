# Sourced by the scripts that open real windows. start_private_display starts an X server of its
# own (Xvfb) with a screen of the given size at 96 dpi, Windows' 100 % (Xvfb's own default, 100 dpi,
# would scale the windows by 1.04), on a free display, and points DISPLAY at it;
# stop_private_display ends it. -noreset keeps the resources that xrdb stores once it has gone.
# The programs shown there get a runtime folder of their own, as a desktop session gives them.
start_private_display() {
    private_runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$private_runtime
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 "${1}x24" -dpi 96 -noreset -nolisten tcp \
        >/dev/null 2>&1 &
    display_server=$!
    if ! read -r -t 20 -u "$display_fd" display; then
        echo "Xvfb gave no display within 20 seconds" >&2
        return 1
    fi
    export DISPLAY=":$display"
}

stop_private_display() {
    kill "${display_server:-}" 2>/dev/null || true
    wait "${display_server:-}" 2>/dev/null || true
    rm -rf "${private_runtime:-}"
}
