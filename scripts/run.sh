#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantle (Release, in build/) and starts it the way
# the host CAD program does: from its own directory, beside a JWC_TEMP.TXT (our sample drawing
# samples/sample.txt when none is there yet).
#
# With a display the window simply opens. Without one ($DISPLAY empty) the program runs on a
# virtual display (Xvfb) under a small window manager; the first picture is saved to
# build/vantle-screenshot.png and the window is then closed as the window manager closes a
# window, like Cancel, so JWC_TEMP.TXT stays as it was.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--on-virtual-display" ]; then
    # The window manager is started as the window tests start it. Sourcing their harness sets
    # the same shell options as here and no trap; this script's fail, defined after it,
    # replaces the harness's.
    # shellcheck source=tests/x11/harness.sh
    source tests/x11/harness.sh
    cd build
    fail() {
        echo "run.sh: $*" >&2
        exit 1
    }
    start_window_manager
    QT_QPA_PLATFORM=xcb ./vantle &
    app=$!
    trap 'kill "$app" "$wm" 2>/dev/null || true' EXIT

    win=
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Vantle' 2>/dev/null | head -1) || true
        [ -n "$win" ] && break
        kill -0 "$app" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [ -n "$win" ] || fail "the window did not appear"

    # The first picture is there once the paint area's blue frame is.
    shot=vantle-screenshot.png
    for _ in $(seq 50); do
        import -window "$win" "$shot"
        blue=$(convert "$shot" -fill black +opaque 'rgb(0,0,255)' -format '%[fx:maxima]' info:)
        [ "$blue" != "0" ] && break
        sleep 0.1
    done
    [ "$blue" != "0" ] || fail "the window showed no picture"

    # evilwm closes the window under the pointer on Ctrl+Alt+Esc (WM_DELETE_WINDOW).
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 20)) $((Y + 20))
    sleep 0.2
    xdotool key ctrl+alt+Escape
    for _ in $(seq 50); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "the window did not close"
    wait "$app"
    echo "The first picture is in $(pwd)/$shot"
    exit 0
fi

bash scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTLE_WERROR=ON
cmake --build build -j"$(nproc)" --target vantle vantle-render

if [ ! -e build/JWC_TEMP.TXT ]; then
    cp samples/sample.txt build/JWC_TEMP.TXT
    echo "Placed the sample drawing as build/JWC_TEMP.TXT"
fi

if [ -n "${DISPLAY:-}" ]; then
    cd build
    exec ./vantle
fi

# No display: the branch at the top, on a virtual display.
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run.sh --on-virtual-display
