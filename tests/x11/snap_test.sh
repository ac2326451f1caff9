#!/usr/bin/env bash
# The drafting snaps as a user meets them in the program's real window on a virtual X display
# under a window manager, with real pointer and key events (xdotool), in "線の作図" on the
# fixture's box from (1000, 1000) to (1400, 1200) with both diagonals, crossing at
# (1200, 1100), its line colour 5:
#   - the pointer resting 3 pixels off the crossing: an ✕ in the line colour is centred on
#     it (its four arms in the line colour);
#   - a stroke pressed there and released 3 pixels off the middle of the box's lower edge,
#     then OK: the rewritten JWC_TEMP.TXT is the fixture followed by the line between
#     exactly (1200, 1100) and (1200, 1000);
#   - vantle.ini is written beside the program with the switches' defaults.
#
# Usage: snap_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshot of the hover is left in SHOT_DIR as x11_snap.png; one that failed its check
# as x11_snap_failed.png.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"
# shellcheck source=tests/x11/stroke_lib.sh
source "$(dirname "$0")/stroke_lib.sh"

extents=(400 200)
write_settings 100 80 900 700 5 2 0 0 10
mark=C000C0  # pen 5 on the screen ("RRGGBB")

failed_shot=x11_snap_failed.png

# An ✕ in the line colour about the pixel $1,$2 in shot.png: along each of its four arms, 4
# pixels out diagonally, a pixel of the 3 x 3 there is in the line colour (the screen's
# rounding may shift an arm by a pixel).
x_shown() {
    local cx=$1 cy=$2 sx sy dx dy i sides
    local -a points=() got
    for sx in 1 -1; do
        for sy in 1 -1; do
            for dy in -1 0 1; do
                for dx in -1 0 1; do
                    points+=($((cx + 4 * sx + dx)) $((cy + 4 * sy + dy)))
                done
            done
        done
    done
    mapfile -t got < <("$check" shot.png pixels "${points[@]}")
    for i in 0 1 2 3; do
        [[ " ${got[*]:i*9:9} " == *" $mark "* ]] && continue
        why="no ✕ in colour $mark at $cx,$cy: arm $i is ${got[*]:i*9:9}"
        return 1
    done
    # Not a square: the middles of a square's sides stay clear.
    sides=$("$check" shot.png pixels $((cx + 5)) "$cy" $((cx - 5)) "$cy" "$cx" $((cy + 5)) "$cx" $((cy - 5)) | tr '\n' ' ')
    [[ " $sides" != *" $mark"* ]] && return 0
    why="a square, not an ✕, at $cx,$cy: $sides"
    return 1
}

start_steady_in_line_mode "$fixture"
read -r cx cy < <("$check" shot.png locate "${extents[@]}" 0.5 0.5)
xdotool mousemove $((cx + 3)) $((cy - 2))
wait_for x_shown "$cx" "$cy"
cp shot.png "$shots/x11_snap.png"

crossing_to_middle_stroke
xdotool key Return
expect_program_end
out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT)
{ tr -d '\r' <"$fixture"; printf '%s\n' ly0 lc5 lt2 "1200 1100 1200 1000"; } >want.txt
diff want.txt - <<<"$out" || fail "JWC_TEMP.TXT is not the fixture followed by the snapped line"
grep -q '^intersection=true' vantle.ini || fail "vantle.ini was not written: $(cat vantle.ini 2>&1)"
echo "passed"
