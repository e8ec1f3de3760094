#!/usr/bin/env bash
# A FIFO named "Pimbolo (Pref.)" in the preferences folder counts as no preference file: the
# program starts at once with the defaults, and quitting puts a real preference file there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
e2e_picture "$E2E_APP/Set 1/red.png" 64x64 red
mkdir -p "$XDG_CONFIG_HOME"
mkfifo "$E2E_USER_PREF"

e2e_start
window=$(e2e_find_window Pimbolo 5) || e2e_fail "no Pimbolo window appeared: start-up blocked on the FIFO"

e2e_focus "$window"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit 10 || e2e_fail "Pimbolo did not quit on Ctrl+Q"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"

[[ -f "$E2E_USER_PREF" && ! -p "$E2E_USER_PREF" ]] || e2e_fail "the FIFO was not replaced by a preference file"
expected=$(e2e_record_hex 1 1 0 0 1 1 \
    :Figures 1 0 1 0 :Animals 1 1 1 1 :Empty 0 0 0 0 :Empty 0 0 0 0 :Empty 0 0 0 0 \
    1 1 0 0 0 :)
actual=$(e2e_file_hex "$E2E_USER_PREF")
[[ "$actual" == "$expected" ]] || e2e_fail "not the first-run record: $actual"
echo "PASS: a FIFO at the preference path is no preference file"
