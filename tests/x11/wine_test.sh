#!/usr/bin/env bash
# The Windows program as our users get it, under Wine in a real window on a virtual X display,
# driven with real pointer and key events:
#   - the zip unpacked into an empty scratch folder, and vantle.exe started from there beside
#     a JWC_TEMP.TXT, as the host starts it;
#   - the first picture; "線の作図", a stroke between two corners of the fixture's box, Enter:
#     JWC_TEMP.TXT must be exactly the expected bytes. The fixture is in code page 932 with
#     kanji, half-width kana, ①, ㈱ and ～, so the round trip goes through Windows' code page;
#   - the same with the UTF-16 fixture, whose texts hold é and a Hangul syllable: it comes
#     back as UTF-8 with its byte-order mark, every character whole;
#   - a stroke from near the crossing of a box's diagonals to near the middle of its lower
#     edge (tests/data/x11_snap.txt): the line written is exactly between the two points;
#   - with "図形認識" on (tests/data/x11_stroke.txt): an arc between two line ends and a
#     rectangle, each drawn in one stroke, written back;
#   - with api=wintab in vantle.ini the program names the Wintab interface in its log;
#   - Esc pressed while a large drawing redraws stops the redraw.
#
# Usage: wine_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh). PROGRAM is the
# zip (or vantle.exe with its DLLs beside it, or the Linux program); FIXTURE is the code-page
# fixture, whose UTF-16 sibling and the expected results lie beside it (*_want.txt).
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/x11/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/x11/stroke_lib.sh
source "$here/stroke_lib.sh"
harness_begin "$@"

# The fixture's extents: the box from (1000, 1000) to (1400, 1200).
extents=(400 200)
data=$(dirname "$fixture")

# Draws the line from the box's lower right to its upper left corner on FIXTURE, presses OK
# and compares the rewritten file with WANT byte for byte.
stroke_and_compare() {
    local fixture_file=$1 want=$2
    cp "$fixture_file" JWC_TEMP.TXT
    write_settings 100 80 900 700 5 2 0 0 10
    start_program
    expect_picture fit
    pick_line_mode
    corner_stroke 1 0 0 1
    screenshot "wine_$(basename "$fixture_file" .txt)"
    xdotool key Return
    expect_program_end
    if ! cmp JWC_TEMP.TXT "$want"; then
        cp JWC_TEMP.TXT "$shots/$(basename "$want" _want.txt)_actual.txt"
        echo "--- rewritten JWC_TEMP.TXT ---"
        xxd JWC_TEMP.TXT | tail -8
        echo "--- expected ---"
        xxd "$want" | tail -8
        fail "JWC_TEMP.TXT is not $(basename "$want")"
    fi
    echo "$(basename "$fixture_file"): written back exactly"
}

stroke_and_compare "$fixture" "$data/win_stroke_cp932_want.txt"
stroke_and_compare "$data/win_stroke_utf16.txt" "$data/win_stroke_utf16_want.txt"
grep -q '?' JWC_TEMP.TXT && fail "a character of the UTF-16 file came back as ?"

# The drafting snaps: a stroke snapped to a crossing and to a line's middle.
write_settings 100 80 900 700 5 2 0 0 10
start_steady_in_line_mode "$data/x11_snap.txt"
crossing_to_middle_stroke
xdotool key Return
expect_program_end
last=$(sed -e 's/\r$//' JWC_TEMP.TXT | tail -1)
[ "$last" = "1200 1100 1200 1000" ] || fail "the snapped stroke wrote $last"
echo "x11_snap.txt: the stroke snapped to the crossing and the middle"

# One-stroke shapes with 図形認識 on: an arc between two line ends and a rectangle.
write_settings 100 80 900 700 5 2 0 0 10
printf '[pen]\nshapes=true\n' >vantle.ini
start_steady_in_line_mode "$data/x11_stroke.txt"
shapes_strokes
xdotool key Return
expect_program_end
check_shapes_written JWC_TEMP.TXT
rm -f vantle.ini
echo "x11_stroke.txt: an arc and a rectangle drawn in one stroke each, written back"

# The pen interface: with api=wintab in vantle.ini the program asks Qt's Windows platform for
# Wintab and says so in its log (its debug output); a real pen cannot be tried here.
cp "$data/x11_stroke.txt" JWC_TEMP.TXT
printf '[pen]\napi=wintab\n' >vantle.ini
saved_env=("${program_env[@]}")
program_env+=(WINEDEBUG=+debugstr)
start_program 2>pen.log
close_program
program_env=("${saved_env[@]}")
rm -f vantle.ini
grep -q "pen interface wintab" pen.log || fail "the log does not name the Wintab interface: $(tail -5 pen.log)"
echo "api=wintab: the program asked for the Wintab interface"

# Esc pressed while a large drawing redraws stops the redraw.
write_settings 100 80 900 700 0 0 0 0 10
expect_esc_stops_large_redraw wine_esc
echo "passed"
