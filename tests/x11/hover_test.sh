#!/usr/bin/env bash
# Where a stroke would start, as a user sees it in the program's real window on a virtual X
# display under a window manager, with real pointer and key events (xdotool), in "線の作図"
# with the fixture's box from (1000, 1000) to (1400, 1200), its line colour 5:
#   - the pointer resting (no button held) 3 pixels off the box's lower right corner: a
#     square 10 pixels wide in the line colour is centred on the corner, the pixels inside
#     and around it are as before, and the message line has changed;
#   - the pointer moved on to empty paper: the window is again exactly as before the hover
#     (no mark left behind, the mode's prompt back); the same after a hover on the upper
#     left corner and the pointer leaving the window;
#   - a stroke pressed by the lower right corner that pauses, button held, on empty paper:
#     a thin line in the line colour runs from the corner to the pointer and no further;
#     paused again 3 pixels off the upper left corner: the square marks that corner and the
#     line reaches it; released there and OK pressed, the rewritten JWC_TEMP.TXT ends with
#     the line between exactly the two corners.
#
# Usage: hover_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshots of the hover and of the paused stroke are left in SHOT_DIR as
# x11_hover.png and x11_hover_stroke.png.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"
# shellcheck source=tests/x11/stroke_lib.sh
source "$(dirname "$0")/stroke_lib.sh"

# The fixture's extents: the box from (1000, 1000) to (1400, 1200).
extents=(400 200)
# Colour 5 and line type 2, no grid: only entity points are marked.
write_settings 100 80 900 700 5 2 0 0 10
# Pen 5 on the screen ("RRGGBB"), the colour of new lines and of their marks.
mark=C000C0

# The colours of the pixels at the coordinate pairs given, in the screenshot $1.
colours() {
    local shot=$1
    shift
    "$check" "$shot" pixels "$@" | tr '\n' ' '
}

# The window's client area of a screenshot $1, into $2; and whether two such crops are equal.
client_crop() { convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Takes screenshots until the check "$@" passes on shot.png, for up to about 10 seconds (the
# window shows a hover at its next frame, later on a busy machine); the check leaves its
# complaint in $why.
wait_for() {
    why=
    for _ in $(seq 50); do
        screenshot
        "$@" && return 0
        sleep 0.2
    done
    cp shot.png "$shots/x11_hover_failed.png"
    fail "$why (the screenshot is $shots/x11_hover_failed.png)"
}

# The square's edges, 5 pixels from the pixel $1,$2, are in the line colour in shot.png.
ring_shown() {
    local cx=$1 cy=$2 d got c
    local -a ring=()
    for d in -5 -2 0 2 5; do
        ring+=($((cx + d)) $((cy - 5)) $((cx + d)) $((cy + 5)) $((cx - 5)) $((cy + d)) $((cx + 5)) $((cy + d)))
    done
    got=$(colours shot.png "${ring[@]}")
    for c in $got; do
        [ "$c" = "$mark" ] && continue
        why="no square in colour $mark around $cx,$cy: its edges are $got"
        return 1
    done
}

# The square around the pixel $1,$2 in shot.png, and the pixels inside it (the corner
# itself among them) and 3 pixels beyond it as in base.png: a square, not a blob.
square_shown() {
    local cx=$1 cy=$2 d
    ring_shown "$cx" "$cy" || return 1
    local -a near=("$cx" "$cy")
    for d in -2 2; do
        near+=($((cx + d)) $((cy + d)) $((cx + d)) $((cy - d)))
    done
    for d in -8 8; do
        near+=($((cx + d)) "$cy" "$cx" $((cy + d)) $((cx + d)) $((cy + d)) $((cx + d)) $((cy - d)))
    done
    [ "$(colours shot.png "${near[@]}")" = "$(colours base.png "${near[@]}")" ] && return 0
    why="the pixels inside or around the square at $cx,$cy changed"
    return 1
}

# The message line (the row under the paint area) differs from base.png's.
message_changed() {
    local crop="${paint_w}x18+${X}+$((Y + paint_h))"
    convert shot.png -crop "$crop" +repage msg.png
    convert base.png -crop "$crop" +repage msg_base.png
    same msg.png msg_base.png || return 0
    why="the message line did not change"
    return 1
}

# The window is exactly as in base.png.
window_as_before() {
    client_crop shot.png now.png
    same now.png base_client.png && return 0
    why="the window is not as before the hover: $(compare -metric AE now.png base_client.png null: 2>&1) pixels differ"
    return 1
}

# A thin line in the line colour from the pixel $1,$2 to $3,$4 in shot.png: at fractions of
# its length from 0.15 to 0.9, a pixel of the 3 x 3 around the point is in the line colour;
# and none is beyond its end (at 1.15).
preview_shown() {
    local x1=$1 y1=$2 x2=$3 y2=$4 t px py dx dy
    local -a around
    for t in 15 30 45 60 75 90 115; do
        px=$((x1 + (x2 - x1) * t / 100))
        py=$((y1 + (y2 - y1) * t / 100))
        around=()
        for dy in -1 0 1; do
            for dx in -1 0 1; do around+=($((px + dx)) $((py + dy))); done
        done
        if [[ "$(colours shot.png "${around[@]}")" == *"$mark"* ]]; then
            [ "$t" -le 100 ] && continue
            why="the line from $x1,$y1 to $x2,$y2 goes on beyond its end, at $px,$py"
        else
            [ "$t" -gt 100 ] && continue
            why="no line in colour $mark from $x1,$y1 to $x2,$y2 at $px,$py"
        fi
        return 1
    done
}

# Moves the pointer from $1,$2 to $3,$4 in 10 steps, 10 milliseconds apart.
glide() {
    local -a chain=()
    for i in $(seq 1 10); do
        chain+=(sleep 0.01 mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10)))
    done
    xdotool "${chain[@]}"
}

start_program
expect_picture fit
pick_line_mode

# The window with the pointer on empty paper, above the box, once it is steady (two
# screenshots in a row alike): the click on the mode group shown, and the drawing fitted
# again if the window manager has changed the window's size after the first picture. The
# corners are found on it.
xdotool mousemove $((X + 30)) $((Y + 30))
screenshot
cp shot.png base.png
for _ in $(seq 50); do
    sleep 0.3
    screenshot
    cmp -s shot.png base.png && break
    cp shot.png base.png
done
window_geometry
"$check" base.png fit "${extents[@]}" >/dev/null || fail "the steady picture is not the fitted box"
client_crop base.png base_client.png
read -r paint_w paint_h < <("$check" base.png size "${extents[@]}")
read -r ax ay < <("$check" base.png locate "${extents[@]}" 1 0)
read -r bx by < <("$check" base.png locate "${extents[@]}" 0 1)

# ---- Hover by a line's end, then on empty paper ----
xdotool mousemove $((ax + 3)) "$ay"
hover_marked() { square_shown "$ax" "$ay" && message_changed; }
wait_for hover_marked
screenshot x11_hover
echo "hover 3 pixels right of the corner at $ax,$ay: the square"
xdotool mousemove $((X + 300)) $((Y + 60))
wait_for window_as_before
echo "on empty paper: the window as before"

# ---- Hover by the upper left corner, then the pointer leaves the window ----
xdotool mousemove $((bx - 2)) $((by - 3))
wait_for square_shown "$bx" "$by"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + 60))
wait_for window_as_before
echo "hover by the corner at $bx,$by, then out of the window: the window as before"

# ---- A stroke that pauses on empty paper and by the upper left corner ----
# Pressed by the lower right corner; down, left and up to the pause, so that the trail lies
# away from the straight line shown from the corner.
px=$((ax - (ax - bx) * 6 / 10))
py=$((ay - (ay - by) * 6 / 10))
low=$((ay + 100))
xdotool mousemove $((ax + 2)) $((ay + 3)) mousedown 1
glide $((ax + 2)) $((ay + 3)) $((ax + 2)) "$low"
glide $((ax + 2)) "$low" "$px" "$low"
glide "$px" "$low" "$px" "$py"
wait_for preview_shown "$ax" "$ay" "$px" "$py"
screenshot x11_hover_stroke
echo "paused at $px,$py: the line from the corner to the pointer"
glide "$px" "$py" $((bx + 3)) $((by + 2))
line_to_corner() { ring_shown "$bx" "$by" && preview_shown "$ax" "$ay" "$bx" "$by"; }
wait_for line_to_corner
echo "paused by the corner at $bx,$by: the line to the corner, the corner marked"
xdotool mouseup 1
sleep 0.3
xdotool key Return
expect_program_end
out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT)
{ tr -d '\r' <"$fixture"; printf '%s\n' ly0 lc5 lt2 "1400 1000 1000 1200"; } >want.txt
diff want.txt - <<<"$out" || fail "JWC_TEMP.TXT is not the fixture followed by the new line"
echo "passed"
