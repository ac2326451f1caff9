#!/usr/bin/env bash
# Pen input as a user gives it: the program's real window on a virtual X display under a
# window manager, driven with real pointer and key events (xdotool):
#   - "線の作図" clicked, then a fast stroke (a few milliseconds between moves) that starts
#     a few pixels from one corner of the fixture's box, leaves the paint area on its way and
#     ends a few pixels from the opposite corner; Enter presses OK. The rewritten JWC_TEMP.TXT
#     holds "hd", every entity of the fixture, and last the new line between exactly those
#     two end points, in the host's current layer with the colour and line type chosen;
#   - a second run draws a line and takes it back with Esc, then Enter: the message box
#     appears, and after it is answered and the window closed the file is unchanged.
#
# Usage: stroke_test.sh VANTLE SHOT_CHECK FIXTURE SHOT_DIR
# The screenshot taken just before OK is left in SHOT_DIR. Skips (status 77) only when Xvfb
# is not installed.
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
        echo "xvfb-run or Xvfb is not installed: skipped"
        exit 77
    fi
    for tool in evilwm xdotool import xprop; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$1" "$work/vantle"
    cp "$3" "$work/JWC_TEMP.TXT"
    # Left, top, width, height, colour, line type, 0, grid, step: UTF-8 with BOM, CR LF. The
    # colour and line type chosen are list items 5 and 2: colour 5 and line type 2.
    printf '\xef\xbb\xbf' >"$work/vantle.dat"
    printf '%s\r\n' 100 80 900 700 5 2 0 0 10 >>"$work/vantle.dat"
    xvfb-run -a -s "-screen 0 1280x1024x24 -br" bash "$0" --on-display "$work" "$2" "$3" "$4"
    exit
fi

work=$2
check=$3
fixture=$4
shots=$5
# shellcheck source=tests/x11/x11_lib.sh
source "$(dirname "$0")/x11_lib.sh"
cd "$work"
# The fixture's extents: the box from (1000, 1000) to (1400, 1200).
extents=(400 200)

# Clicks "線の作図": the third item of the mode group, at the top of its second column in the
# side panel along the right edge of the window.
pick_line_mode() {
    xdotool mousemove $((X + WIDTH - 193 + 8 + 88 + 12)) $((Y + 28)) click 1
    sleep 0.3
}

# A fast stroke from pixel $1,$2 to $3,$4 by way of a point 60 pixels below the window's
# bottom edge: 40 moves, 4 milliseconds apart.
stroke() {
    local x1=$1 y1=$2 x2=$3 y2=$4 outY=$((Y + HEIGHT + 60))
    local -a chain=(mousemove "$x1" "$y1" mousedown 1)
    for i in $(seq 1 20); do
        chain+=(sleep 0.004 mousemove $((x1 + (x2 - x1) * i / 20)) $((y1 + (outY - y1) * i / 20)))
    done
    for i in $(seq 1 20); do
        chain+=(sleep 0.004 mousemove "$x2" $((outY + (y2 - outY) * i / 20)))
    done
    chain+=(mouseup 1)
    xdotool "${chain[@]}"
}

start_window_manager

# ---- A line from one corner of the box to the opposite one, then OK ----
start_program
expect_picture fit
read -r rx ry < <("$check" shot.png locate "${extents[@]}" 1 0)  # (1400, 1000)
read -r lx ly < <("$check" shot.png locate "${extents[@]}" 0 1)  # (1000, 1200)
echo "corners at $rx,$ry and $lx,$ly"
pick_line_mode
# Both ends a few pixels off the corners, inside the pick box: they snap to the corners.
stroke $((rx - 3)) $((ry - 2)) $((lx + 2)) $((ly + 3))
sleep 0.5
import -window root shot.png
cp shot.png "$shots/x11_stroke.png"
xdotool key Return
expect_program_end

out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT)
echo "--- rewritten JWC_TEMP.TXT ---"
echo "$out"
echo "---"
# The fixture is written as the host writes it, so the file is the fixture again ("hd", the
# attribute commands, every entity in its order), then the new line, in the host's current
# layer 0 (the fixture's diagonal is in layer 1), with the chosen colour 5 and line type 2.
# The closing layer commands restore the host's current layer group and layer, which the new
# line already has: they add no line.
{ tr -d '\r' <"$fixture"; printf '%s\n' ly0 lc5 lt2 "1400 1000 1000 1200"; } >want.txt
diff want.txt - <<<"$out" || fail "JWC_TEMP.TXT is not the fixture followed by the new line"

# ---- A line taken back with Esc: OK only asks for a drawing, the file stays ----
cp "$fixture" JWC_TEMP.TXT
start_program
expect_picture fit
pick_line_mode
stroke $((rx - 3)) $((ry - 2)) $((lx + 2)) $((ly + 3))
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Return
box=
for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '^Vantle' 2>/dev/null | grep -vx "$win" | head -1) ||
        true
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message box after OK with nothing drawn"
echo "message box $box"
xdotool key Return
sleep 0.3
close_program
cmp JWC_TEMP.TXT "$fixture" || fail "JWC_TEMP.TXT was changed"
echo "passed"
