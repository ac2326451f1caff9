#!/usr/bin/env bash
# One-stroke shapes as a user draws them in the program's real window on a virtual X display
# under a window manager, with real pointer and key events (xdotool), in "線の作図" with
# "図形認識" on (vantle.ini: group pen, shapes=true), on the fixture's box from (1000, 1000) to
# (1400, 1200):
#   - one stroke from 3 pixels off the box's lower left corner, bulging down below the box, to
#     3 pixels off its lower right corner: an arc whose ends are exactly those corners;
#   - one stroke round a rectangle on the empty paper above the box, closed a little past its
#     start: four lines, each from the last one's end, the last back to the first, along the
#     axes;
#   - Enter: both written back, the arc as "ci" and the lines after it.
#
# Usage: shape_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshot after both strokes is left in SHOT_DIR as x11_shapes.png.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"
# shellcheck source=tests/x11/stroke_lib.sh
source "$(dirname "$0")/stroke_lib.sh"

extents=(400 200)
write_settings 100 80 900 700 5 2 0 0 10
printf '[pen]\nshapes=true\n' >vantle.ini

start_steady_in_line_mode "$fixture"
shapes_strokes
xdotool key Return
expect_program_end
check_shapes_written JWC_TEMP.TXT
echo "passed"
