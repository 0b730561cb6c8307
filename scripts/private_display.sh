# Sourced by the scripts that open real windows. start_private_display starts an X server of its
# own (Xvfb) with a screen of the given size at 96 dpi, Windows' 100 % (Xvfb's own default, 100 dpi,
# would scale the windows by 1.04), on a free display, and points DISPLAY at it; if Xvfb exits
# instead, or gives no display within 20 seconds, it fails with Xvfb's own words.
# stop_private_display ends it, and may be called again, or before any start. -noreset keeps the resources that xrdb stores once it has gone.
# The programs shown there get a runtime folder of their own, as a desktop session gives them.
start_private_display() {
    private_runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$private_runtime
    local pipe="$private_runtime/display" messages="$private_runtime/xvfb.log"
    mkfifo "$pipe"
    # Only Xvfb holds the pipe's writing end, so the read ends when Xvfb exits without a display.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -dpi 96 -noreset -nolisten tcp \
        3>"$pipe" >"$messages" 2>&1 &
    display_server=$!
    local status=0
    read -r -t 20 display <"$pipe" || status=$?
    if ((status != 0)); then
        # read returns more than 128 when its time is up, and 1 at the end of the pipe.
        if ((status > 128)); then
            echo "Xvfb gave no display within 20 seconds:" >&2
            kill "$display_server" 2>/dev/null || true
        else
            echo "Xvfb did not start:" >&2
        fi
        wait "$display_server" || true
        display_server=
        cat "$messages" >&2
        rm -rf "$private_runtime"
        private_runtime=
        return 1
    fi
    rm "$pipe"
    export DISPLAY=":$display"
}

# A server once waited for is forgotten: its PID may belong to another process by then.
stop_private_display() {
    if [[ -n ${display_server:-} ]]; then
        kill "$display_server" 2>/dev/null || true
        wait "$display_server" 2>/dev/null || true
        display_server=
    fi
    if [[ -n ${private_runtime:-} ]]; then
        rm -rf "$private_runtime"
        private_runtime=
    fi
}
