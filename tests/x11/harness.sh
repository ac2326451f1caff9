# shellcheck shell=bash
# The shared harness of the tests that drive the program's real window on a virtual X display
# (Xvfb) under a small window manager (evilwm), with real pointer and key events (xdotool).
#
# A test script is called as
#     TEST.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR
#   PROGRAM     the program to run: the Linux build (vantle), or the Windows build
#               (vantle.exe, run with wine; see place_program)
#   SHOT_CHECK  the screenshot checker x11_shot_check; x11_close_window lies beside it
#   FIXTURE     the exchange file placed as JWC_TEMP.TXT
#   SHOT_DIR    where the screenshots worth keeping are copied
# and begins with
#     source "$(dirname "$0")/harness.sh"
#     harness_begin "$@"
# harness_begin runs the script again on a virtual display of its own (it skips with status
# 77 when Xvfb is not installed), makes a scratch directory that holds the program, its files
# and a copy of FIXTURE as JWC_TEMP.TXT (removed at the end), enters it, and starts the window
# manager. There is no settings file until the test writes one (write_settings).
#
# Then: start_program, the checks, close_program or expect_program_end; start_program may run
# again in the same scratch directory, which keeps JWC_TEMP.TXT and the settings file.
#
# Variables for the test: $program, $check, $fixture, $shots (the arguments), $work (the
# scratch directory), $screen_w and $screen_h (the virtual screen), $app (the program's
# process), $win (its window) and $X $Y $WIDTH $HEIGHT (the window's client area on the
# screen, see window_geometry), $extents (world width and height for expect_picture, set by
# the test), ${settings[@]} (see read_settings).

set -euo pipefail

screen_w=1280
screen_h=1024

fail() {
    echo "FAIL: $*"
    exit 1
}

harness_begin() {
    if [ "${1:-}" != "--on-display" ]; then
        if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
            echo "xvfb-run or Xvfb is not installed: skipped"
            exit 77
        fi
        for tool in evilwm xdotool import xprop; do
            command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
        done
        [ "$#" -eq 4 ] || { echo "usage: $0 PROGRAM SHOT_CHECK FIXTURE SHOT_DIR"; exit 2; }
        exec xvfb-run -a -s "-screen 0 ${screen_w}x${screen_h}x24 -br" bash "$(realpath "$0")" --on-display "$@"
    fi
    program=$(realpath "$2")
    check=$(realpath "$3")
    fixture=$(realpath "$4")
    shots=$(realpath "$5")
    work=$(mktemp -d)
    app=
    wm=
    trap 'harness_end' EXIT
    cd "$work"
    place_program
    cp "$fixture" JWC_TEMP.TXT
    start_window_manager
}

harness_end() {
    # shellcheck disable=SC2086  # either may be empty
    kill $app $wm 2>/dev/null || true
    cd /
    rm -rf "$work"
}

# Puts the program and the files it needs into the scratch directory, and sets the command
# that starts it ($program_cmd, run from the scratch directory) and its environment
# ($program_env, NAME=VALUE words). The settings file is then vantle.dat for either build.
#   - The Linux build: the executable alone, on Qt's xcb platform.
#   - The Windows zip (PROGRAM ends in .zip): unpacked, run with wine.
#   - The Windows build (PROGRAM ends in .exe): the executable, every DLL beside it and Qt's
#     plug-in folders beside it (platforms, styles, imageformats), run with wine. Wine's own
#     settings (WINEPREFIX and the like) come from the caller's environment.
# A test may define its own place_program after sourcing this file.
place_program() {
    if [[ "$program" == *.zip ]]; then
        # The Windows zip, unpacked as a user unpacks it: its vantle folder holds the program.
        unzip -q "$program"
        mv vantle/* .
        rmdir vantle
        program_cmd=(wine vantle.exe)
        program_env=(WINEDEBUG=-all)
    elif [[ "$program" == *.exe ]]; then
        cp "$program" vantle.exe
        local dir
        dir=$(dirname "$program")
        find "$dir" -maxdepth 1 -iname '*.dll' -exec cp {} . \;
        for plugins in platforms styles imageformats; do
            [ -d "$dir/$plugins" ] && cp -r "$dir/$plugins" .
        done
        program_cmd=(wine vantle.exe)
        program_env=(WINEDEBUG=-all QT_QPA_PLATFORM=windows)
    else
        cp "$program" vantle
        program_cmd=(./vantle)
        program_env=(QT_QPA_PLATFORM=xcb)
    fi
}

# Writes the settings file from its nine lines (left, top, width, height, colour, line type,
# 0, grid, step) as the program writes it: UTF-8 with a byte-order mark, CR LF.
write_settings() {
    printf '\xef\xbb\xbf' >vantle.dat
    printf '%s\r\n' "$@" >>vantle.dat
}

# Reads the settings file into ${settings[@]}, one line an element.
read_settings() {
    [ -e vantle.dat ] || fail "there is no settings file"
    mapfile -t settings < <(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' vantle.dat)
    echo "settings: ${settings[*]}"
}

# Starts the window manager (evilwm) and waits until it has taken the display.
start_window_manager() {
    evilwm -fn fixed &
    wm=$!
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

# Ends the window manager: the display then has none, as on a bare X server.
stop_window_manager() {
    [ -n "$wm" ] || return 0
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    wm=
}

# The visible windows whose name begins with "Vantle": the main window and its message boxes.
vantle_windows() {
    xdotool search --onlyvisible --name '^Vantle' 2>/dev/null || true
}

# Starts the program in the scratch directory and waits for its window ($win), found by its
# name (under wine the window belongs to another process than $app); leaves the pointer over
# the window, since evilwm gives the keyboard to the window under the pointer.
start_program() {
    env "${program_env[@]}" "${program_cmd[@]}" &
    app=$!
    win=
    for _ in $(seq 200); do
        win=$(vantle_windows | head -1)
        [ -n "$win" ] && break
        kill -0 "$app" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [ -n "$win" ] || fail "the window did not appear"
    window_geometry
    xdotool mousemove $((X + 100)) $((Y + 100))
}

# Reads the window's client area on the screen into $X $Y $WIDTH $HEIGHT.
window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# Waits up to about 5 seconds for a second window of the program (a message box) and puts
# its id into $box.
wait_for_message_box() {
    box=
    for _ in $(seq 50); do
        box=$(vantle_windows | grep -vx "$win" | head -1) || true
        [ -n "$box" ] && return 0
        sleep 0.1
    done
    fail "no message box appeared"
}

# Takes a screenshot of the whole screen into shot.png, and keeps a copy as $shots/$1.png
# when a name is given.
screenshot() {
    import -window root shot.png
    [ -z "${1:-}" ] || cp shot.png "$shots/$1.png"
}

# Retries a screenshot check for up to about 20 seconds: the window paints when it is ready
# (in a sanitizer build a large drawing takes several seconds). The first argument is the
# checker's mode; the extents ($extents: width and height in world units) follow, then any
# further arguments.
expect_picture() {
    local mode=$1 out
    shift
    for _ in $(seq 100); do
        screenshot
        if out=$("$check" shot.png "$mode" "${extents[@]}" "$@"); then
            echo "$mode: $out"
            return 0
        fi
        sleep 0.2
    done
    fail "picture ($mode): $out"
}

# Esc pressed while a large drawing redraws: the redraw stops, and what it drew so far stays,
# also after Esc is released. The
# drawing replaces JWC_TEMP.TXT: a box of 400 x 200 world units filled with 600,000 horizontal
# lines from the bottom up, so that a stopped redraw leaves only its lower part. The program is
# started with the settings file as it is, and closed at the end; the screenshot of the stopped
# redraw is kept as $shots/SHOT_NAME.png.
#     expect_esc_stops_large_redraw SHOT_NAME
expect_esc_stops_large_redraw() {
    local shot_name=$1
    local extents=(400 200)
    awk 'BEGIN {
        print "hd"; print "bz"; print "lg0"; print "ly0"; print "lc2"; print "lt1"
        n = 600000
        for (i = 0; i < n; i++) {
            y = 1000 + 200 * i / (n - 1)
            printf "1000 %.5f 1400 %.5f\n", y, y
        }
    }' >JWC_TEMP.TXT
    start_program
    expect_picture fit
    # Esc goes down 50 ms into the redraw, in one invocation so that the time between the two
    # keys is the program's and not the tool's start-up.
    xdotool key Home sleep 0.05 keydown Escape
    expect_picture partial
    screenshot "$shot_name"
    xdotool keyup Escape
    sleep 0.3
    expect_picture partial
    close_program
}

# Waits up to about 20 seconds for the program to end by itself, and checks its status.
expect_program_end() {
    for _ in $(seq 200); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app" 2>/dev/null; then
        [ "$(vantle_windows | wc -l)" -gt 1 ] && fail "the program did not end: a message box is open"
        fail "the program did not end"
    fi
    wait "$app" || fail "the program ended with status $?"
    app=
}

# Closes the window as a window manager does: one WM_DELETE_WINDOW client message (the
# x11_close_window tool beside the screenshot checker), sent once, as a user clicks the close
# button once. The program must have ended within $close_seconds seconds (10 unless the test
# sets it): the host waits for it, and a request that is not acted on is a hung host.
close_seconds=10
close_program() {
    "$(dirname "$check")/x11_close_window" "$win" || fail "the close request was not sent"
    local tenths=$((close_seconds * 10))
    for _ in $(seq "$tenths"); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app" 2>/dev/null; then
        [ "$(vantle_windows | wc -l)" -gt 1 ] && fail "the program did not end: a message box is open"
        fail "the program did not end within ${close_seconds} s of one close request"
    fi
    wait "$app" || fail "the program ended with status $?"
    app=
}
