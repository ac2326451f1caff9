# Pen strokes given with real pointer events, for the tests that draw in the program's real
# window (stroke_test.sh, wine_test.sh). Sourced after harness_begin; needs $check, $extents
# and the window's geometry ($X $Y $WIDTH $HEIGHT) from start_program.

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

# A stroke between the box's corners at the fractions $1,$2 and $3,$4 of its width and height
# from its lower left corner, each end a few pixels off the corner (inside the pick box, so
# that it snaps to the corner). Needs a screenshot of the picture in shot.png.
corner_stroke() {
    local ax ay bx by
    read -r ax ay < <("$check" shot.png locate "${extents[@]}" "$1" "$2")
    read -r bx by < <("$check" shot.png locate "${extents[@]}" "$3" "$4")
    stroke $((ax + ($1 > 0 ? -3 : 3))) $((ay + ($2 > 0 ? 2 : -2))) \
        $((bx + ($3 > 0 ? -2 : 2))) $((by + ($4 > 0 ? 3 : -3)))
    sleep 0.5
}

# On the fixture of a box with both diagonals (x11_snap.txt): a stroke from 3 pixels off the
# diagonals' crossing to 3 pixels off the middle of the box's lower edge. Needs a screenshot
# of the picture in shot.png; leaves the crossing's pixel in cx, cy.
crossing_to_middle_stroke() {
    local mx my
    read -r cx cy < <("$check" shot.png locate "${extents[@]}" 0.5 0.5)
    read -r mx my < <("$check" shot.png locate "${extents[@]}" 0.5 0)
    stroke $((cx + 3)) $((cy - 2)) $((mx - 3)) $((my - 2))
    sleep 0.5
}

# Takes screenshots until the check "$@" passes on shot.png, for up to about 10 seconds (the
# window shows a hover at its next frame, later on a busy machine); the check leaves its
# complaint in $why. A screenshot that never passed is kept as $shots/$failed_shot.
wait_for() {
    why=
    for _ in $(seq 50); do
        screenshot
        "$@" && return 0
        sleep 0.2
    done
    cp shot.png "$shots/$failed_shot"
    fail "$why (the screenshot is $shots/$failed_shot)"
}

# Takes screenshots until two in a row are alike (the last click shown, and the drawing
# fitted again if the window manager has changed the window's size after the first picture),
# for up to about 15 seconds; the steady one is left in base.png and in shot.png.
wait_until_steady() {
    screenshot
    cp shot.png base.png
    for _ in $(seq 50); do
        sleep 0.3
        screenshot
        same_image shot.png base.png && break
        cp shot.png base.png
    done
}

# Whether two pictures are alike pixel for pixel.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
