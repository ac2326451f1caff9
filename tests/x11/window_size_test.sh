#!/usr/bin/env bash
# The window's size and place as a user meets them: the program's real window on a virtual X
# display under a window manager (evilwm), resized with real requests to the window manager:
#   - the first run, without a settings file: the window opens at 800 x 560 (outer), centred
#     on the screen, with the drawing fitted; closed unchanged, the settings file holds
#     exactly that geometry;
#   - made larger: once the size has settled the picture is drawn again, centred in the new
#     paint area at the scale it had (not left at the top-left corner of the larger area);
#   - asked to become 100 x 100: the window stays at its smallest size, where the side panel,
#     the buttons and the arc mode's prompt are whole;
#   - opened and closed unchanged several times at 50, 50: the stored position stays 50, 50.
#
# Usage: window_size_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshots of the first run, of the larger window and of the smallest window in the
# arc mode are left in SHOT_DIR.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"

# The fixture's extents: a box of 400 x 200 world units.
extents=(400 200)

# Asks the window manager for a client area of $1 x $2 and waits until the window's size has
# settled (unchanged for half a second, or five seconds at most); status 0 when it is the one
# asked for, give or take the frame's border that the program may still give back to its
# frame (it keeps the outer size it was given until the frame is known).
resize_window() {
    local last=
    xdotool windowsize "$win" "$1" "$2"
    for _ in $(seq 5); do
        sleep 0.1
        window_geometry
        [ "$WIDTH $HEIGHT" = "$1 $2" ] && break
    done
    for _ in $(seq 50); do
        sleep 0.1
        window_geometry
        [ "$WIDTH $HEIGHT" = "$last" ] && break
        last="$WIDTH $HEIGHT"
    done
    local dw=$((WIDTH - $1)) dh=$((HEIGHT - $2))
    [ "${dw#-}" -le 2 ] && [ "${dh#-}" -le 2 ]
}

# ---- The first run ----
start_program
expect_picture fit
screenshot x11_first_run
window_geometry
echo "first run: client $WIDTH x $HEIGHT at $X,$Y"

# ---- Made larger: redrawn for the new size, same scale and centre ----
# The first thing the user does. (evilwm may tell the program its frame only now: the view
# keeps its scale all the same.)
expect_picture fit
read -r paint_w paint_h < <("$check" shot.png size "${extents[@]}")
window_geometry
resize_window $((WIDTH + 200)) $((HEIGHT + 160)) || fail "the window did not grow"
expect_picture kept "$paint_w" "$paint_h"
screenshot x11_larger
read -r larger_w larger_h < <("$check" shot.png size "${extents[@]}")
echo "paint area $paint_w x $paint_h, then $larger_w x $larger_h"
if [ "$larger_w" -lt $((paint_w + 190)) ] || [ "$larger_h" -lt $((paint_h + 150)) ]; then
    fail "the paint area did not grow with the window"
fi

# ---- The smallest window, in the arc mode ----
# The window keeps its smallest size; evilwm sizes its frame as asked all the same, so the
# frame is then asked for the size the window kept.
resize_window 100 100 || true
echo "asked for 100 x 100: client $WIDTH x $HEIGHT"
if [ "$WIDTH" -le 300 ] || [ "$HEIGHT" -le 200 ]; then
    fail "the window became $WIDTH x $HEIGHT"
fi
resize_window "$WIDTH" "$HEIGHT" || fail "the frame did not take the smallest size"
# "円弧作図": the fourth item of the mode group, second row of its second column.
xdotool mousemove $((X + WIDTH - 193 + 8 + 88 + 12)) $((Y + 28 + 22)) click 1
sleep 0.5
screenshot x11_smallest_arc
close_program
read_settings
[ "${settings[*]:0:2}" = "$(((screen_w - 800) / 2)) $(((screen_h - 560) / 2))" ] ||
    fail "the settings file holds the position ${settings[*]:0:2}, not the first run's"

# ---- The first run's geometry, closed unchanged ----
rm vantle.dat
start_program
sleep 1
close_program
read_settings
[ "${settings[*]:0:4}" = "$(((screen_w - 800) / 2)) $(((screen_h - 560) / 2)) 800 560" ] ||
    fail "the settings file holds ${settings[*]:0:4}, not the first run's centred 800 x 560"

# ---- Opened and closed unchanged: the position does not creep ----
for _ in $(seq 5); do
    write_settings 50 50 900 700 0 0 0 0 10
    start_program
    sleep 1  # a window asked to close in its first moments may miss the request
    close_program
    read_settings
    [ "${settings[*]:0:4}" = "50 50 900 700" ] ||
        fail "the settings file holds ${settings[*]:0:4}, not 50 50 900 700"
done
echo "passed"
