#!/usr/bin/env bash
# Quitting while large pictures are being decoded, by Ctrl+Q and by SIGTERM (log-out, shut-down):
# each time the preference file is written, the window goes and the program ends with exit code 0,
# its decodes told to stop rather than waited for.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin 1024x768x24

e2e_make_app
# Photo-sized pictures (24 megapixels each): "Pictures by random" decodes the first at once and
# the next ahead; the program quits as its window appears.
e2e_picture "$E2E_APP/Set 1/Big.png" 6000x4000 orange
cp "$E2E_APP/Set 1/Big.png" "$E2E_APP/Set 1/Bigger.png"

for route in ctrl+q TERM; do
    rm -f "$E2E_USER_PREF"
    e2e_start
    wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window appeared ($route)"
    if [[ $route == TERM ]]; then
        kill -TERM "$E2E_PID"
    else
        e2e_focus "$wid"
        xdotool key ctrl+q
    fi
    e2e_wait_exit || e2e_fail "Pimbolo did not end on $route while decoding"
    [[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS after $route"
    e2e_wait_gone Pimbolo || e2e_fail "the window stayed after $route"
    [[ -f "$E2E_USER_PREF" ]] || e2e_fail "no preference file after $route"
    [[ $(stat -c %s "$E2E_USER_PREF") -eq 159 ]] || e2e_fail "the preference file has $(stat -c %s "$E2E_USER_PREF") bytes after $route"
    if grep -q "Sanitizer\|runtime error" "$E2E_LOG"; then e2e_fail "the sanitizers reported after $route"; fi
done
echo "PASS: Ctrl+Q and SIGTERM end the program while it decodes"
