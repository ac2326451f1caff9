#!/usr/bin/env bash
# A soak in the real window: $SOAK_EVENTS random real events (300 unless set) from a fixed
# seed ($SOAK_SEED, 1 unless set), given with xdotool to the program under the window manager:
# pointer moves in and out of the paint area, presses and drags with each button and with
# Shift or Ctrl held, wheel turns, Esc, Home, End, arrows with and without Shift, page keys,
# clicks on the four modes and on the grid check box, new grid steps typed into the step
# field, and resizes of the window. Never OK, Cancel or Enter: the program must live through
# all of it. Then "線の作図", one stroke and Enter:
#   - the program ends by itself with status 0 (in a sanitizer build: no report, no leak);
#   - JWC_TEMP.TXT reads back: "hd" first, every entity line of the fixture in its order,
#     at least one entity more, every line a command the program writes;
#   - memory stays bounded: the resident size after the soak is within 64 MB of the largest
#     seen in its first quarter, 96 MB in a sanitizer build (reported with the peak, the events
#     and the time).
#
# Usage: soak_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh); PROGRAM may be
# the Windows zip, run under wine. scripts/soak.sh runs a long soak on both builds.
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/x11/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/x11/stroke_lib.sh
source "$here/stroke_lib.sh"
harness_begin "$@"

events=${SOAK_EVENTS:-300}
RANDOM=${SOAK_SEED:-1}
extents=(400 200)
side=193  # the side panel's width

# The resident size may grow by this much after the soak's first quarter. AddressSanitizer
# keeps freed memory in a quarantine until it holds quarantine_size_mb (256 MB unless set),
# so in a sanitizer build the quarantine is made small and allowed for.
allowance_kb=65536
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=32"
    allowance_kb=$((allowance_kb + 32768))
fi

write_settings 100 80 900 700 0 0 0 0 10
start_program
expect_picture fit
started=$(date +%s.%N)

# The process that holds the program's memory: the program itself, or under wine the
# process running vantle.exe.
memory_pid() {
    if [[ "$program" == *.zip || "$program" == *.exe ]]; then
        pgrep -n -f 'vantle\.exe' || echo "$app"
    else
        echo "$app"
    fi
}
pid=$(memory_pid)
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }

# A point of the paint area, or now and then (unless "inside" is given) one outside it. Presses
# and wheel turns are given inside: pressed on the window manager's frame, a button starts a
# move or resize that grabs the server until the button is released, and xdotool, whose
# requests then wait, never releases it.
paint_point() {
    if [ "${1:-}" != inside ] && ((RANDOM % 10 == 0)); then
        px=$((X - 40 + RANDOM % (WIDTH + 80)))
        py=$((Y - 40 + RANDOM % (HEIGHT + 80)))
    else
        px=$((X + RANDOM % (WIDTH - side)))
        py=$((Y + RANDOM % (HEIGHT - 80)))
    fi
}

# Appends one random event to ${chain[@]}, the xdotool commands of the next invocation.
add_event() {
    local r=$((RANDOM % 100)) button i
    if ((r < 30)); then
        paint_point
        chain+=(mousemove "$px" "$py")
    elif ((r < 55)); then
        button=$((1 + RANDOM % 3))
        local modifier=
        if ((RANDOM % 6 == 0)); then modifier=shift; fi
        if ((RANDOM % 12 == 0)); then modifier=ctrl; fi
        if [ -n "$modifier" ]; then chain+=(keydown "$modifier"); fi
        paint_point inside
        chain+=(mousemove "$px" "$py" mousedown "$button")
        for i in $(seq $((RANDOM % 6))); do
            paint_point
            chain+=(sleep 0.004 mousemove "$px" "$py")
        done
        chain+=(mouseup "$button")
        if [ -n "$modifier" ]; then chain+=(keyup "$modifier"); fi
    elif ((r < 67)); then
        paint_point inside
        chain+=(mousemove "$px" "$py" click $((4 + RANDOM % 2)))
    elif ((r < 82)); then
        local keys=(Escape Home End Left Right Up Down shift+Left shift+Up Page_Up Page_Down)
        chain+=(key "${keys[RANDOM % ${#keys[@]}]}")
    elif ((r < 90)); then
        # The four modes: two columns of two in the group at the top of the side panel.
        local item=$((RANDOM % 4))
        chain+=(mousemove $((X + WIDTH - side + 20 + (item / 2) * 88)) $((Y + 28 + (item % 2) * 22))
                click 1)
    elif ((r < 93)); then
        chain+=(mousemove $((X + WIDTH - side + 16)) $((Y + 135)) click 1)  # the grid check box
    elif ((r < 96)); then
        # A new grid step typed into the step field. xdotool types every word after "type",
        # so the invocation ends there.
        chain+=(mousemove $((X + WIDTH - side + 90)) $((Y + 134)) click 1 key ctrl+a
                type "$((1 + RANDOM % 50))")
        chain_ends=1
    else
        pending_resize=1
    fi
}

given=0
quarter_peak=0
pending_resize=0
while ((given < events)); do
    chain=()
    chain_ends=0
    while ((given < events && ${#chain[@]} < 40 && pending_resize == 0 && chain_ends == 0)); do
        add_event
        given=$((given + 1))
    done
    if ((chain_ends)); then
        xdotool "${chain[@]}"
        sleep 0.01
    elif ((${#chain[@]} > 0)); then
        xdotool "${chain[@]}" sleep 0.01
    fi
    if ((pending_resize)); then
        pending_resize=0
        xdotool windowsize "$win" $((500 + RANDOM % 500)) $((420 + RANDOM % 380))
        sleep 0.2
        window_geometry
    fi
    kill -0 "$app" 2>/dev/null || { wait "$app"; fail "the program ended during the soak (status $?) after $given events"; }
    if ((given <= events / 4)); then
        now=$(rss_kb)
        if ((now > quarter_peak)); then quarter_peak=$now; fi
    fi
done
soak_seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
end_kb=$(rss_kb)
peak=$(peak_kb)

screenshot soak_end

# Whatever the soak left open in the window (a stroke in the arc mode waiting for its second
# half), a line in the line mode, then OK by Enter.
window_geometry
pick_line_mode
stroke $((X + 40)) $((Y + 40)) $((X + 140)) $((Y + 90))
sleep 0.3
xdotool key Return
expect_program_end

echo "soak: $events events in ${soak_seconds} s; resident ${end_kb} kB after it," \
    "${quarter_peak} kB at most in its first quarter, peak ${peak} kB"
((end_kb <= quarter_peak + allowance_kb)) ||
    fail "memory grew: ${end_kb} kB after the soak, ${quarter_peak} kB in its first quarter"

# The rewritten exchange file, read back line by line.
sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' JWC_TEMP.TXT >written.txt
[ "$(head -1 written.txt)" = hd ] || fail "JWC_TEMP.TXT does not begin with hd"
number='-?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?'
bad=$(grep -vxE "hd|bz|(lg|ly|lc|lt|lw|pn)[0-9a-f]+|z[0-9]|($number )*$number|pt( $number)+|ci( $number)+" \
    written.txt | head -3) || true
[ -z "$bad" ] || fail "JWC_TEMP.TXT holds lines the program does not write: $bad"
grep -xE "($number ){3}$number" "$fixture" >fixture_entities.txt
grep -xE "($number ){3}$number|pt( $number)+|ci( $number)+" written.txt >written_entities.txt
# The fixture's entities come first, in their order; the user's follow.
head -n "$(wc -l <fixture_entities.txt)" written_entities.txt | cmp -s - fixture_entities.txt ||
    fail "the fixture's entities are not written back first and in order"
added=$(($(wc -l <written_entities.txt) - $(wc -l <fixture_entities.txt)))
((added >= 1)) || fail "the line drawn at the end was not written"
echo "JWC_TEMP.TXT: the fixture's $(wc -l <fixture_entities.txt) entities and $added added"
echo "passed"
