#!/usr/bin/env bash
# One close request ends the program, every time, on a busy machine: the host CAD program
# waits for our process, so a close that is not acted on hangs the host.
#   - both cores are kept busy by spinning shell loops for the whole test;
#   - the program is started, left idle for 2 to 3 seconds after its window appeared (the
#     moment varies from try to try), and sent one WM_DELETE_WINDOW client message, as a
#     window manager's close button sends it; it must have ended within 10 seconds;
#   - $CLOSE_TRIES tries (3 unless set) under the window manager, then as many with none;
#   - JWC_TEMP.TXT is left byte for byte by every close.
#
# Usage: close_test.sh PROGRAM SHOT_CHECK FIXTURE SHOT_DIR (see harness.sh); PROGRAM may be
# the Windows zip, run under wine.
# shellcheck source=tests/x11/harness.sh
source "$(dirname "$0")/harness.sh"
harness_begin "$@"

tries=${CLOSE_TRIES:-3}
load=()
stop_load() {
    # shellcheck disable=SC2086  # may be empty
    [ "${#load[@]}" -eq 0 ] || kill "${load[@]}" 2>/dev/null || true
    load=()
}
trap 'stop_load; harness_end' EXIT
for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    load+=("$!")
done

# Starts the program, waits 2 to 3 seconds and closes it with one request.
one_close() {
    local label=$1 try=$2
    start_program
    sleep "2.$((RANDOM % 10))"
    close_program
    cmp -s JWC_TEMP.TXT "$fixture" || fail "$label try $try: JWC_TEMP.TXT was changed"
    echo "$label try $try: ended after one close request"
}

for try in $(seq "$tries"); do one_close "window manager" "$try"; done
stop_window_manager
for try in $(seq "$tries"); do one_close "no window manager" "$try"; done
echo "passed: $((2 * tries)) closes, each after one request"
