#!/usr/bin/env bash
# The program's real window on a high-density screen (QT_SCALE_FACTOR=2: two device pixels to
# a logical one), as a tablet user meets it:
#   - the first picture is fitted to the paint area as on any screen;
#   - the fixture's thin lines are one device pixel wide on the screen (the picture is drawn
#     at the screen's resolution, not at the logical one and stretched);
#   - "線の作図" clicked, a stroke between two corners of the box, each end 3 device pixels
#     (1.5 logical) off its corner, and Enter: the new line joins exactly the two corners.
#
# Usage: hidpi_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshot of the first picture is left in SHOT_DIR as x11_hidpi.png.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"
# shellcheck source=tests/x11/stroke_lib.sh
source "$(dirname "$0")/stroke_lib.sh"

program_env+=(QT_SCALE_FACTOR=2)
# The fixture's extents: the box from (1000, 1000) to (1400, 1200).
extents=(400 200)
# 600 x 480 logical pixels: 1200 x 960 of the 1280 x 1024 screen. Colour 5, line type 2.
write_settings 10 10 600 480 5 2 0 0 10

start_program
expect_picture fit
screenshot x11_hidpi

# Across the box's bottom edge at its middle: one dark pixel in a column of nine.
read -r lx ly < <("$check" shot.png locate "${extents[@]}" 0 0)
read -r rx _ < <("$check" shot.png locate "${extents[@]}" 1 0)
mx=$(((lx + rx) / 2))
inked=$(convert shot.png -crop "1x9+${mx}+$((ly - 4))" +repage -fill black +opaque white \
    -format '%[fx:round(9 * (1 - mean))]' info:)
echo "inked pixels across the bottom edge at x $mx: $inked"
[ "$inked" = 1 ] || fail "the box's bottom edge is $inked device pixels thick, not 1"

# "線の作図": the third item of the mode group, at twice its logical place.
xdotool mousemove $((X + WIDTH - 2 * (193 - 8 - 88 - 12))) $((Y + 2 * 28)) click 1
sleep 0.3
corner_stroke 1 0 0 1
xdotool key Return
expect_program_end
out=$(sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT)
{ tr -d '\r' <"$fixture"; printf '%s\n' ly0 lc5 lt2 "1400 1000 1000 1200"; } >want.txt
diff want.txt - <<<"$out" || fail "JWC_TEMP.TXT is not the fixture followed by the new line"
echo "passed"
