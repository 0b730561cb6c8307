# Sourced by what starts the program as it ships, on an X server, and looks at its windows as a
# desktop sees them (xdotool, and xprop from x11-utils).
#
# await_program_window PID SECONDS TITLE sets window to the program's visible window of that title,
# or window_failure to why none showed while PID lived.
# window_icon_sizes WINDOW prints the sizes of the icons that the window hands to title bars, task
# bars and switchers (_NET_WM_ICON), one a line: 16x16, ...
# check_shipped_windows PID VERSION looks at the program's main window, then opens the first
# current laboratory's editor with the keys a user would press and looks at it: each must carry
# its title and the program's icon, and the editor must belong to the main window. It prints what
# it saw and returns 1 with the first fault in window_failure.

shipped_icon_sizes="16x16 32x32 48x48 64x64"

await_program_window() {
    local pid=$1 seconds=$2 title=$3 candidate candidates
    local deadline=$((SECONDS + seconds))
    window=
    while ((SECONDS < deadline)); do
        candidates=$(xdotool search --onlyvisible --class orvane-experimentalist 2>/dev/null) ||
            true
        for candidate in $candidates; do
            if [[ $(xdotool getwindowname "$candidate" 2>/dev/null) == "$title" ]]; then
                window=$candidate
                return 0
            fi
        done
        if ! kill -0 "$pid" 2>/dev/null; then
            window_failure="the program ended before its window \"$title\" showed"
            return 1
        fi
        sleep 0.5
    done
    window_failure="no window \"$title\" of the program showed within $seconds seconds"
    return 1
}

window_icon_sizes() {
    xprop -id "$1" _NET_WM_ICON | sed -nE 's/.*Icon \(([0-9]+) x ([0-9]+)\):.*/\1x\2/p'
}

# Fails unless the window carries every size of the icon that the program embeds.
check_window_icon() {
    local sizes size
    sizes=$(window_icon_sizes "$1" | tr '\n' ' ')
    echo "  icons: ${sizes:-none}"
    for size in $shipped_icon_sizes; do
        [[ " $sizes" == *" $size "* ]] || {
            window_failure="the window \"$2\" carries the icons \"${sizes:-none}\","
            window_failure+=" not $shipped_icon_sizes"
            return 1
        }
    done
}

check_shipped_windows() {
    local pid=$1 version=$2 main editor transient
    local main_title="ORVANE Experimentalist XML template v$version"
    local editor_title="Add/Edit current lab 1"
    await_program_window "$pid" 30 "$main_title" || return 1
    main=$window
    echo "main window $main \"$main_title\""
    check_window_icon "$main" "$main_title" || return 1
    # The tab bar has the focus at start: three tabs on to "4 Current", then its first button.
    xdotool windowfocus --sync "$main"
    xdotool key ctrl+Tab ctrl+Tab ctrl+Tab
    sleep 0.3
    xdotool key Tab
    sleep 0.3
    xdotool key space
    await_program_window "$pid" 20 "$editor_title" || return 1
    editor=$window
    transient=$(xprop -id "$editor" WM_TRANSIENT_FOR |
        sed -nE 's/.*window id # (0x[0-9a-f]+).*/\1/p')
    echo "editor $editor \"$editor_title\", transient for ${transient:-no window}"
    check_window_icon "$editor" "$editor_title" || return 1
    ((transient == main)) || {
        window_failure="the editor is transient for ${transient:-no window}, not the main window"
        return 1
    }
}
