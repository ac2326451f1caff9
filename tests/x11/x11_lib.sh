# Shared steps of the tests that drive the program's real window on a virtual X display:
# sourced by window_test.sh and stroke_test.sh once they run on the display, in the scratch
# directory that holds the program. Needs $check, the screenshot checker, whose directory also
# holds x11_close_window, and $extents for the picture checks.

fail() {
    echo "FAIL: $*"
    exit 1
}

# Retries a screenshot check against the extents ($extents: width and height in world units)
# for up to about 20 seconds: the window paints when it is ready (in a sanitizer build a large
# drawing takes several seconds).
expect_picture() {
    local mode=$1 out
    for _ in $(seq 100); do
        import -window root shot.png
        if out=$("$check" shot.png "$mode" "${extents[@]}"); then
            echo "$mode: $out"
            return 0
        fi
        sleep 0.2
    done
    fail "picture ($mode): $out"
}

# Starts the window manager (evilwm) and waits until it has taken the display.
start_window_manager() {
    evilwm -fn fixed &
    wm=$!
    app=
    trap 'kill $app "$wm" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    # In a sanitizer build: the X keyboard library copies names out of X replies with strndup,
    # which reads no further than the length it is given but is flagged by strict string
    # checks.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    fi
}

# Starts the program in the current directory and waits for its window ($win, geometry in
# $X $Y $WIDTH $HEIGHT), with the pointer over it: evilwm gives the keyboard to the window
# under the pointer.
start_program() {
    QT_QPA_PLATFORM=xcb ./vantle &
    app=$!
    win=
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Vantle' 2>/dev/null | head -1) || true
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 100)) $((Y + 100))
}

# Waits up to about 20 seconds for the program to end by itself, and checks its status.
expect_program_end() {
    for _ in $(seq 200); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not end"
    wait "$app" || fail "the program ended with status $?"
    app=
}

# Closes the window as a window manager does: a WM_DELETE_WINDOW client message (the
# x11_close_window tool beside the screenshot checker). It is sent again if the program has
# not ended after a few seconds, for up to a minute: on a machine busy with other work a
# redraw of the large drawing can take many seconds.
close_program() {
    for _ in $(seq 12); do
        "$(dirname "$check")/x11_close_window" "$win"
        for _ in $(seq 50); do
            kill -0 "$app" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$app" 2>/dev/null || break
    done
    kill -0 "$app" 2>/dev/null && fail "the window did not close"
    wait "$app" || fail "the program ended with status $?"
    app=
}
