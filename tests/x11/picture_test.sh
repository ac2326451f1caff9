#!/usr/bin/env bash
# A placed picture in the program's real window: the fixture's image reference names a
# picture beside JWC_TEMP.TXT (the program's own folder), with two lines of the drawing over
# it, one across its middle and one down its middle:
#   - the first picture fits the picture's rectangle like any drawing and shows the picture's
#     four quarters where they lie in it, not mirrored, with the lines drawn over it;
#   - closed as a window manager closes a window, JWC_TEMP.TXT is left byte for byte.
#
# Usage: picture_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshot of the first picture is left in SHOT_DIR as x11_picture.png.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"

# The picture: 400 x 200 pixels over the rectangle (1000, 1000)-(1400, 1200), which is the
# drawing's extents; green top left, yellow top right, blue bottom left, light grey with a
# small plan drawn in dark lines bottom right.
cp "$(dirname "$fixture")/x11_picture.png" .
extents=(400 200)
write_settings 100 80 900 700 0 0 0 0 10

# The colours (#RRGGBB) of the screen pixels around the point at the fractions FX, FY of the
# extents (the pixel the fit puts it on and the ones next to it up and down).
colours_at() {
    local xy x y
    xy=$("$check" shot.png locate "${extents[@]}" "$1" "$2")
    x=${xy% *}
    y=${xy#* }
    convert shot.png -crop "1x3+$x+$((y - 1))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}

# Checks that the point at FX, FY shows the colour given, or with "near", one of the three
# pixels does (for a line of one pixel).
expect_colour() {
    local fx=$1 fy=$2 want=$3 got
    got=$(colours_at "$fx" "$fy" | tr '\n' ' ')
    echo "at $fx, $fy: $got(want $want${4:+ $4})"
    if [ "${4:-}" = near ]; then
        [[ " $got" == *" $want "* ]] || fail "no $want at $fx, $fy"
    else
        [ "$(echo "$got" | cut -d' ' -f2)" = "$want" ] || fail "not $want at $fx, $fy"
    fi
}

start_program
expect_picture fit
screenshot x11_picture
expect_colour 0.25 0.75 '#00C800'
expect_colour 0.75 0.75 '#E6C800'
expect_colour 0.25 0.25 '#1E3CDC'
expect_colour 0.54 0.2 '#EBEBE6'
# The drawing's lines over the picture.
expect_colour 0.25 0.5 '#000000' near
expect_colour 0.75 0.5 '#000000' near
close_program
cmp JWC_TEMP.TXT "$fixture" || fail "JWC_TEMP.TXT was changed"
echo "passed"
