#!/usr/bin/env bash
# Pen input as a user gives it: the program's real window on a virtual X display under a
# window manager, driven with real pointer and key events (xdotool):
#   - "線の作図" clicked, then a fast stroke (a few milliseconds between moves) that starts
#     a few pixels from one corner of the fixture's box, leaves the paint area on its way and
#     ends a few pixels from the opposite corner; Enter presses OK. The rewritten JWC_TEMP.TXT
#     holds "hd", every entity of the fixture, and last the new line between exactly those
#     two end points, in the host's current layer with the colour and line type chosen;
#   - a second run draws a line and takes it back with Esc, then Enter: the message box
#     appears, and after it is answered and the window closed the file is unchanged;
#   - a third run draws four lines, then holds Esc down for 1.2 seconds, long enough for the
#     key to repeat many times: one press takes back one line, and OK writes the other three;
#   - a fourth run draws a line, takes it back with Esc and puts it back with Ctrl+Y: OK
#     writes it;
#   - a fifth run draws with Shift held, from near the box's lower left corner to a few pixels
#     above its lower right one: the line written is exactly horizontal, from the snapped
#     corner (1000, 1000) to about x 1400 (the end does not snap).
#
# Usage: stroke_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshot taken just before OK is left in SHOT_DIR.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"
# shellcheck source=tests/x11/stroke_lib.sh
source "$(dirname "$0")/stroke_lib.sh"

# The fixture's extents: the box from (1000, 1000) to (1400, 1200).
extents=(400 200)
# The colour and line type chosen are list items 5 and 2: colour 5 and line type 2.
write_settings 100 80 900 700 5 2 0 0 10

# The rewritten JWC_TEMP.TXT must be the fixture (written as the host writes it, so "hd", the
# attribute commands and every entity in its order) followed by the lines given, in the
# host's current layer 0 (the fixture's diagonal is in layer 1), with the chosen colour 5 and
# line type 2. The closing layer commands restore the host's current layer group and layer,
# which the new lines already have: they add no line.
expect_new_lines() {
    local out
    out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT)
    echo "--- rewritten JWC_TEMP.TXT ---"
    echo "$out"
    echo "---"
    { tr -d '\r' <"$fixture"; printf '%s\n' ly0 lc5 lt2 "$@"; } >want.txt
    diff want.txt - <<<"$out" || fail "JWC_TEMP.TXT is not the fixture followed by the new lines"
}

# Starts the program on the fixture, as the host leaves it, and clicks "線の作図".
start_in_line_mode() {
    cp "$fixture" JWC_TEMP.TXT
    start_program
    expect_picture fit
    pick_line_mode
}

# ---- A line from one corner of the box to the opposite one, then OK ----
start_in_line_mode
corner_stroke 1 0 0 1
screenshot x11_stroke
xdotool key Return
expect_program_end
expect_new_lines "1400 1000 1000 1200"

# ---- A line taken back with Esc: OK only asks for a drawing, the file stays ----
start_in_line_mode
corner_stroke 1 0 0 1
xdotool key Escape
sleep 0.5
xdotool key Return
wait_for_message_box
echo "message box $box"
xdotool key Return
sleep 0.3
close_program
cmp JWC_TEMP.TXT "$fixture" || fail "JWC_TEMP.TXT was changed"

# ---- Esc held while the key repeats: one press, one line taken back ----
start_in_line_mode
corner_stroke 1 0 0 1
corner_stroke 0 0 1 1
corner_stroke 0 0 1 0
corner_stroke 0 1 1 1
xdotool keydown Escape
sleep 1.2
xdotool keyup Escape
sleep 0.5
xdotool key Return
expect_program_end
expect_new_lines "1400 1000 1000 1200" "1000 1000 1400 1200" "1000 1000 1400 1000"

# ---- Taken back and put back: Esc, Ctrl+Y, then OK writes the line ----
start_in_line_mode
corner_stroke 1 0 0 1
xdotool key Escape
sleep 0.3
xdotool key ctrl+y
sleep 0.3
xdotool key Return
expect_program_end
expect_new_lines "1400 1000 1000 1200"

# ---- Shift held: an exactly horizontal line ----
start_in_line_mode
read -r ax ay < <("$check" shot.png locate "${extents[@]}" 0 0)
read -r bx by < <("$check" shot.png locate "${extents[@]}" 1 0)
xdotool keydown shift
stroke $((ax + 3)) $((ay - 2)) $((bx - 2)) $((by - 4))
xdotool keyup shift
sleep 0.5
xdotool key Return
expect_program_end
last=$(sed -e 's/\r$//' JWC_TEMP.TXT | tail -1)
echo "last line: $last"
read -r x1 y1 x2 y2 <<<"$last"
[ "$x1 $y1" = "1000 1000" ] || fail "the Shift stroke did not start at the snapped corner: $last"
[ "$y2" = "$y1" ] || fail "the Shift stroke is not exactly horizontal: $last"
awk -v x="$x2" 'BEGIN { exit !(x > 1380 && x < 1420) }' || fail "the Shift stroke ends at $x2"
echo "passed"
