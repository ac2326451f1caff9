#!/usr/bin/env bash
# The program's real window on a virtual X display, under a small window manager (evilwm),
# driven by real key events:
#   - a settings file that asks for a 900 x 700 window at 100, 80;
#   - the first picture: the paint area's blue frame, and the drawing where the fit puts it;
#   - Esc held when Home redraws: the redraw stops at its first test and only the first
#     entity is drawn; the partial picture stays after Esc is released; Home redraws it all;
#   - closed as a window manager closes a window (WM_DELETE_WINDOW): JWC_TEMP.TXT is left
#     byte for byte, and the settings file holds the window's outer geometry, unchanged;
#   - Esc pressed in the middle of the redraw of a large drawing: the redraw stops, and the
#     part drawn so far stays.
#
# Usage: window_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh)
# The screenshots of the first picture and of the redraw stopped halfway are left in SHOT_DIR.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"

# The fixture's extents: a box of 400 x 200 world units.
extents=(400 200)
write_settings 100 80 900 700 0 0 0 0 10

start_program
expect_picture fit
screenshot x11_window

# Esc held before a redraw: it stops at its first test, after the first entity.
xdotool keydown Escape
sleep 0.2
xdotool key Home
expect_picture first
xdotool keyup Escape
sleep 0.3
expect_picture first
xdotool key Home
expect_picture fit

# The settings file holds the outer geometry the window opened with, exactly: a window closed
# unchanged opens the same again, run after run, whatever frame the window manager adds.
expect_settings() {
    read_settings
    [ "${#settings[@]}" -eq 9 ] || fail "the settings file has ${#settings[@]} lines"
    [ "${settings[*]:0:4}" = "100 80 900 700" ] ||
        fail "the settings file holds ${settings[*]:0:4}, not 100 80 900 700"
}

close_program
cmp JWC_TEMP.TXT "$fixture" || fail "JWC_TEMP.TXT was changed"
expect_settings

# Esc pressed while a large drawing redraws: the part drawn so far stays; the settings file
# is still the one the window opened with.
expect_esc_stops_large_redraw x11_window_esc
expect_settings
echo "passed"
