#!/usr/bin/env bash
# The view answers at once on a large drawing: the program's real window on a virtual X display
# under a window manager, with a generated drawing of 80,000 lines, circles and points, driven
# with real wheel and mouse events (xdotool):
#   - Home, then five wheel notches given slowly, each after the picture has settled, leave a picture;
#   - Home, then the same five notches at the same place 30 ms apart and at once a click on
#     "線の作図" in the side panel: the side panel shows the click within 1.5 seconds (the
#     exact picture is still being drawn behind), and the paint area settles to the very
#     picture the slow notches left.
# The times the click and the settling took are printed.
#
# Usage: burst_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh; FIXTURE is replaced
# by the generated drawing). The settled pictures are left in SHOT_DIR.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"

awk 'BEGIN {
    print "hd"; print "bz"; print "lg0"; print "ly0"; print "lc2"; print "lt1"
    s = 12345
    for (i = 0; i < 80000; i++) {
        s = (s * 1103515245 + 12345) % 2147483648; x = s % 100000 / 10
        s = (s * 1103515245 + 12345) % 2147483648; y = s % 70000 / 10
        s = (s * 1103515245 + 12345) % 2147483648; a = s % 1000 / 1000
        if (i % 10 == 0) printf "ci %.2f %.2f %.2f\n", x, y, 5 + 40 * a
        else if (i % 10 == 1) printf "pt %.2f %.2f\n", x, y
        else printf "%.2f %.2f %.2f %.2f\n", x, y, x + 200 * (a - 0.5), y + 150 * (0.5 - a)
    }
}' >JWC_TEMP.TXT
write_settings 100 80 900 700 0 0 0 0 10

now_ms() { date +%s%3N; }

# The paint area without its frame, and the side panel's mode group, from a screenshot of the
# window's client area.
paint_crop() { convert "$1" -crop "$((WIDTH - 193 - 20))x$((HEIGHT - 160))+10+10" +repage "$2"; }
panel_crop() { convert "$1" -crop "190x120+$((WIDTH - 193))+0" +repage "$2"; }
shot_window() { import -window "$win" "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Waits until the paint area has not changed for 3 seconds (a redraw of this drawing takes
# well under that, also in a sanitizer build), at most 60 seconds; leaves it in $1.
settle() {
    local out=$1 last=settle_last.png t0
    shot_window s.png
    paint_crop s.png "$last"
    t0=$(now_ms)
    local since=$t0
    while :; do
        sleep 0.3
        shot_window s.png
        paint_crop s.png cur.png
        if same cur.png "$last"; then
            [ $(($(now_ms) - since)) -ge 3000 ] && break
        else
            cp cur.png "$last"
            since=$(now_ms)
        fi
        [ $(($(now_ms) - t0)) -lt 60000 ] || fail "the picture did not settle within 60 s"
    done
    cp "$last" "$out"
}

start_program
xdotool mousemove $((X + 300)) $((Y + 250))
# The window may change size after the first fit, while the window manager frames it: once
# the first picture has settled, Home fits the drawing to the size it has now, the start of
# both runs.
settle first.png
window_geometry
xdotool key Home
settle fit.png

# Five notches, each waited for.
for _ in 1 2 3 4 5; do
    xdotool click 5
    settle slow.png
done
cp slow.png "$shots/x11_burst_slow.png"

xdotool key Home
settle fit_again.png
if ! same fit.png fit_again.png; then
    cp fit.png "$shots/x11_burst_home1.png"
    cp fit_again.png "$shots/x11_burst_home2.png"
    fail "Home did not bring back the first picture (both in $shots)"
fi
shot_window before.png
panel_crop before.png panel_before.png

# The same five notches 30 ms apart, and the click at once.
t0=$(now_ms)
xdotool click --repeat 5 --delay 30 5 mousemove $((X + WIDTH - 193 + 8 + 88 + 12)) $((Y + 28)) click 1
t_sent=$(now_ms)
click_ms=
for _ in $(seq 100); do
    shot_window s.png
    panel_crop s.png panel_now.png
    if ! same panel_before.png panel_now.png; then
        click_ms=$(($(now_ms) - t_sent))
        break
    fi
done
[ -n "$click_ms" ] || fail "the click on the side panel was never shown"
echo "notches and click sent in $((t_sent - t0)) ms; the click was shown within ${click_ms} ms"
[ "$click_ms" -le 1500 ] || fail "the click took ${click_ms} ms to show"

settled=
for _ in $(seq 200); do
    shot_window s.png
    paint_crop s.png burst.png
    if same burst.png slow.png; then
        settled=$(($(now_ms) - t_sent))
        break
    fi
    sleep 0.1
done
cp burst.png "$shots/x11_burst_settled.png"
[ -n "$settled" ] || fail "the burst did not settle to the picture of the slow notches"
echo "the burst settled to the slow notches' picture within ${settled} ms"

close_program
echo "passed"
