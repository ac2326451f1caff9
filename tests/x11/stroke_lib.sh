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

# A stroke through the pixels given as pairs (x1 y1 x2 y2 ...): pressed at the first, moved
# along straight runs between them 4 pixels at a time, 3 milliseconds a move, released at the
# last.
path_stroke() {
    local -a chain=(mousemove "$1" "$2" mousedown 1)
    local x=$1 y=$2 nx ny steps i
    shift 2
    while [ $# -ge 2 ]; do
        nx=$1 ny=$2
        shift 2
        steps=$(awk -v a=$((nx - x)) -v b=$((ny - y)) 'BEGIN { n = int(sqrt(a * a + b * b) / 4); print n < 1 ? 1 : n }')
        for i in $(seq 1 "$steps"); do
            chain+=(sleep 0.003 mousemove $((x + (nx - x) * i / steps)) $((y + (ny - y) * i / steps)))
        done
        x=$nx y=$ny
    done
    chain+=(mouseup 1)
    xdotool "${chain[@]}"
}

# With shape recognition on, on the box fixture (steady picture in shot.png): an arc from the
# box's lower left to its lower right corner, bulging down, and a rectangle above the box.
shapes_strokes() {
    local ax ay bx by tx ty w h
    read -r ax ay < <("$check" shot.png locate "${extents[@]}" 0 0)
    read -r bx by < <("$check" shot.png locate "${extents[@]}" 1 0)
    read -r tx ty < <("$check" shot.png locate "${extents[@]}" 0.2 1.4)
    local -a arc=()
    local i a
    for i in $(seq 0 24); do
        a=$(awk -v i="$i" 'BEGIN { printf "%d %d", -cos(3.14159265 * i / 24) * 1000, sin(3.14159265 * i / 24) * 1000 }')
        read -r cx sy <<<"$a"
        arc+=($(((ax + bx) / 2 + (bx - ax) * cx / 2000)) $((ay + (bx - ax) * sy / 4000)))
    done
    arc[0]=$((ax + 3)) arc[1]=$((ay + 2)) arc[48]=$((bx - 3)) arc[49]=$((by + 2))
    path_stroke "${arc[@]}"
    sleep 0.5
    w=$(((bx - ax) * 6 / 10)) h=$(((by - ty) / 3))
    path_stroke "$tx" "$ty" $((tx + w)) "$ty" $((tx + w)) $((ty + h)) "$tx" $((ty + h)) "$tx" $((ty + 6)) $((tx + 8)) "$ty"
    sleep 0.5
    screenshot
    cp shot.png "$shots/x11_shapes.png"
}

# The file $1 (JWC_TEMP.TXT after OK) ends with the arc between (1000, 1000) and
# (1400, 1000) and then a closed axis-parallel rectangle of four lines.
check_shapes_written() {
    local out
    out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' "$1" | grep -v '^l[ycgt]' | tail -5)
    echo "--- the last entities written ---"
    echo "$out"
    awk '
        NR == 1 {
            if ($1 != "ci" || NF < 6) { print "no arc first: " $0; exit 1 }
            pi = 3.14159265358979
            for (k = 0; k < 2; k++) {
                a = $(5 + k) * pi / 180
                x[k] = $2 + $4 * cos(a); y[k] = $3 + $4 * sin(a)
            }
            ok = 0
            for (k = 0; k < 2; k++)
                if ((x[k] - 1000) ^ 2 + (y[k] - 1000) ^ 2 < 1e-12 && (x[1 - k] - 1400) ^ 2 + (y[1 - k] - 1000) ^ 2 < 1e-12) ok = 1
            if (!ok) { print "the arc does not end at the corners: " $0; exit 1 }
            next
        }
        {
            if (NF != 4) { print "not a line: " $0; exit 1 }
            if (NR > 2 && ($1 != px || $2 != py)) { print "a side does not start where the last ended: " $0; exit 1 }
            if ($1 != $3 && $2 != $4) { print "a side is not along an axis: " $0; exit 1 }
            if (NR == 2) { fx = $1; fy = $2 }
            px = $3; py = $4
        }
        END { if (NR == 5 && (px != fx || py != fy)) { print "the last side does not end at the first corner"; exit 1 } }
    ' <<<"$out" || fail "the shapes were not written back as drawn"
}

# Starts the program on the fixture file $1 (copied to JWC_TEMP.TXT), waits for its first
# picture, clicks "線の作図", moves the pointer onto empty paper and waits until the window is
# steady (its picture in shot.png).
start_steady_in_line_mode() {
    cp "$1" JWC_TEMP.TXT
    start_program
    expect_picture fit
    pick_line_mode
    xdotool mousemove $((X + 30)) $((Y + 30))
    wait_until_steady
    window_geometry
}
