#!/usr/bin/env bash
# First run with an empty home folder: Pimbolo starts on the "Set 1" beside it, quits with Ctrl+Q
# and leaves the 159-byte first-run preference file in the user's preferences folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
for colour in red blue; do
    e2e_picture "$E2E_APP/Set 1/$colour.png" 64x64 "$colour"
done
# The preferences folder does not exist yet, as on a fresh account (e2e_begin makes no more).

e2e_start
window=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window appeared"
[[ ! -e "$E2E_USER_PREF" ]] || e2e_fail "the preference file was written before quitting"

e2e_focus "$window"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || e2e_fail "Pimbolo did not quit on Ctrl+Q"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"

pref=$E2E_USER_PREF
[[ -f "$pref" ]] || e2e_fail "no preference file at $pref"
[[ ! -e "$E2E_APP_PREF" ]] || e2e_fail "a preference file appeared beside the application"

# Sound and auto-play on, kind 1, set 1; "Figures", "Animals" and three times "Empty" with their
# flags Random, Letter, Memory, KeyPress; the five Numbers flags; an empty sets folder path.
expected=$(e2e_record_hex 1 1 0 0 1 1 \
    :Figures 1 0 1 0 :Animals 1 1 1 1 :Empty 0 0 0 0 :Empty 0 0 0 0 :Empty 0 0 0 0 \
    1 1 0 0 0 :)

size=$(stat -c %s "$pref")
[[ $size -eq 159 ]] || e2e_fail "the preference file has $size bytes, not 159"
actual=$(e2e_file_hex "$pref")
[[ "$actual" == "$expected" ]] || e2e_fail "unexpected bytes: $actual"
echo "PASS: first-run preference file, 159 bytes"
