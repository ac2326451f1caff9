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
#     line reaches it; released there and OK pressed, the rewritten JWC_TEMP.TXT is the
#     fixture followed by the line between exactly the two corners;
#   - a second run with the grid on, the pointer resting on empty paper: a cross of arms 4
#     pixels in the line colour on the grid node nearest the pointer, nothing else changed.
#
# Usage: hover_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshots of the hover, of the paused stroke and of the grid's cross are left in
# SHOT_DIR as x11_hover.png, x11_hover_stroke.png and x11_hover_grid.png; a screenshot that
# failed its check as x11_hover_failed.png.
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
same() { same_image "$1" "$2"; }

failed_shot=x11_hover_failed.png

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
# its length from 0.15 to 0.9, a pixel of the 5 x 5 around the point is in the line colour (the
# line is drawn in the chosen line type, dotted here);
# and none is beyond its end (at 1.15).
preview_shown() {
    local x1=$1 y1=$2 x2=$3 y2=$4 t i dx dy
    local -a fractions=(15 30 45 60 75 90 115) points=() got
    for t in "${fractions[@]}"; do
        for dy in -2 -1 0 1 2; do
            for dx in -2 -1 0 1 2; do
                points+=($((x1 + (x2 - x1) * t / 100 + dx)) $((y1 + (y2 - y1) * t / 100 + dy)))
            done
        done
    done
    mapfile -t got < <("$check" shot.png pixels "${points[@]}")
    for i in "${!fractions[@]}"; do
        t=${fractions[i]}
        if [[ " ${got[*]:i*25:25} " == *" $mark "* ]]; then
            [ "$t" -le 100 ] && continue
            why="the line from $x1,$y1 to $x2,$y2 goes on beyond its end, at ${points[i*50+24]},${points[i*50+25]}"
        else
            [ "$t" -gt 100 ] && continue
            why="no line in colour $mark from $x1,$y1 to $x2,$y2 at ${points[i*50+24]},${points[i*50+25]}"
        fi
        return 1
    done
}

# In shot.png, a cross of arms 4 pixels in the line colour is centred on the crossing of
# grid lines nearest the pixel $1,$2 (no grid line in base.png is nearer), and every other
# pixel within 20 of $1,$2 is as in base.png. A grid line is a row or column of that square
# mostly in the colour of the grid under the cross's centre. Leaves the centre in $cross.
cross_on_nearest_node() {
    local qx=$1 qy=$2 x y
    local -a block=()
    for y in $(seq $((qy - 20)) $((qy + 20))); do
        for x in $(seq $((qx - 20)) $((qx + 20))); do block+=("$x" "$y"); done
    done
    printf '%s %s\n' "${block[@]}" >block.txt
    "$check" base.png pixels "${block[@]}" >block_base.txt
    "$check" shot.png pixels "${block[@]}" >block_shot.txt
    cross=$(paste -d ' ' block.txt block_base.txt block_shot.txt | awk -v mark="$mark" \
        -v qx="$qx" -v qy="$qy" '
        function abs(v) { return v < 0 ? -v : v }
        {
            base[$1, $2] = $3
            if ($4 == mark) {
                n++; mx[n] = $1; my[n] = $2
                if (n == 1 || $1 < x1) x1 = $1
                if (n == 1 || $1 > x2) x2 = $1
                if (n == 1 || $2 < y1) y1 = $2
                if (n == 1 || $2 > y2) y2 = $2
            } else if ($4 != $3) {
                changed = $1 "," $2
            }
        }
        END {
            if (n == 0) { print "no cross"; exit 1 }
            cx = (x1 + x2) / 2; cy = (y1 + y2) / 2
            if (x2 - x1 != 8 || y2 - y1 != 8 || n != 17) {
                print "not a cross of arms 4: " n " pixels in " x1 "," y1 " - " x2 "," y2; exit 1
            }
            for (i = 1; i <= n; i++)
                if (mx[i] != cx && my[i] != cy) { print "not a cross at " cx "," cy; exit 1 }
            if (changed != "") { print "a pixel other than the cross changed, at " changed; exit 1 }
            grid = base[cx, cy]
            if (grid == "FFFFFF") { print "the cross at " cx "," cy " is not on a grid line"; exit 1 }
            for (v = -20; v <= 20; v++) {
                cols = rows = 0
                for (w = -20; w <= 20; w++) {
                    cols += base[qx + v, qy + w] == grid
                    rows += base[qx + w, qy + v] == grid
                }
                if (cols >= 30) { vlines = vlines " " qx + v; if (abs(v) < abs(cx - qx)) near = qx + v }
                if (rows >= 30) { hlines = hlines " " qy + v; if (abs(v) < abs(cy - qy)) near = qy + v }
                if (qx + v == cx && cols < 30) notx = 1
                if (qy + v == cy && rows < 30) noty = 1
            }
            if (notx || noty || near != "") {
                print "the cross at " cx "," cy " is not on the nearest node: grid columns" vlines \
                    ", rows" hlines; exit 1
            }
            print "the cross at " cx "," cy ", grid columns" vlines ", rows" hlines
        }') && return 0
    why="grid on: $cross"
    return 1
}

# Moves the pointer from $1,$2 to $3,$4 in 10 steps, 10 milliseconds apart.
glide() {
    local -a chain=()
    for i in $(seq 1 10); do
        chain+=(sleep 0.01 mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10)))
    done
    xdotool "${chain[@]}"
}

# The box is drawn in shot.png: its lower left corner is black.
box_drawn() {
    local out x y
    out=$("$check" shot.png locate "${extents[@]}" 0 0) || { why="no picture: $out"; return 1; }
    read -r x y <<<"$out"
    [ "$(colours shot.png "$x" "$y")" = "000000 " ] && return 0
    why="the box is not drawn"
    return 1
}

# The grid is drawn in shot.png: a column of 21 pixels of the empty paper above the box
# crosses one of its lines (a few pixels apart). The grid's lines run over the paint area's
# frame, which the checker's other modes look for.
grid_drawn() {
    local -a column=()
    for y in $(seq $((Y + 60)) $((Y + 80))); do column+=($((X + 300)) "$y"); done
    [[ "$(colours shot.png "${column[@]}")" == *C0C0C0* ]] && return 0
    why="the grid is not drawn"
    return 1
}

# Starts the program with the settings file as it is, waits until the check $1 passes (the
# first picture drawn), clicks "線の作図" and moves the pointer onto empty paper above the
# box. Once the window is steady (two screenshots in a row alike: the click on the mode group
# shown, and the drawing fitted again if the window manager has changed the window's size
# after the first picture), it is kept in base.png and its client area in base_client.png.
start_on_paper() {
    start_program
    wait_for "$1"
    pick_line_mode
    xdotool mousemove $((X + 30)) $((Y + 30))
    wait_until_steady
    window_geometry
    client_crop base.png base_client.png
}

start_on_paper box_drawn
"$check" base.png fit "${extents[@]}" >/dev/null || fail "the steady picture is not the fitted box"
read -r paint_w paint_h < <("$check" base.png size "${extents[@]}")
read -r ax ay < <("$check" base.png locate "${extents[@]}" 1 0)
read -r bx by < <("$check" base.png locate "${extents[@]}" 0 1)

# ---- Hover by a line's end, then on empty paper ----
xdotool mousemove $((ax + 3)) "$ay"
hover_marked() { square_shown "$ax" "$ay" && message_changed; }
wait_for hover_marked
cp shot.png "$shots/x11_hover.png"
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
cp shot.png "$shots/x11_hover_stroke.png"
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
echo "released by the corner, OK: the line between the two corners written"

# ---- The grid on: a cross on the grid node nearest the pointer on empty paper ----
cp "$fixture" JWC_TEMP.TXT
write_settings 100 80 900 700 5 2 0 1 10
start_on_paper grid_drawn
qx=$((X + 300))
qy=$((Y + 60))
xdotool mousemove "$qx" "$qy"
wait_for cross_on_nearest_node "$qx" "$qy"
cp shot.png "$shots/x11_hover_grid.png"
echo "grid on, the pointer at $qx,$qy: $cross"
close_program
echo "passed"
