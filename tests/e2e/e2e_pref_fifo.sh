#!/usr/bin/env bash
# A FIFO named "Pimbolo (Pref.)" in the preferences folder counts as no preference file: the
# program starts at once with the defaults. Quitting leaves the FIFO as it is and says that the
# preferences could not be saved; once the message is confirmed, the program ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
e2e_picture "$E2E_APP/Set 1/red.png" 64x64 red
mkdir -p "$XDG_CONFIG_HOME"
mkfifo "$E2E_USER_PREF"
fifo_before=$(stat -c %i "$E2E_USER_PREF")

e2e_start
window=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window appeared: start-up blocked on the FIFO"

e2e_focus "$window"
xdotool key --clearmodifiers ctrl+q
message=$(e2e_find_other_window Pimbolo "$window") ||
    e2e_fail "quitting showed no message that the preferences were not saved"
e2e_focus "$message"
xdotool key Return
e2e_wait_exit || e2e_fail "Pimbolo did not quit once the message was confirmed"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"

[[ -p "$E2E_USER_PREF" && $(stat -c %i "$E2E_USER_PREF") == "$fifo_before" ]] ||
    e2e_fail "the FIFO at the preference path was replaced"
[[ $(ls -A "$XDG_CONFIG_HOME") == "Pimbolo (Pref.)" ]] || e2e_fail "left in the folder: $(ls -A "$XDG_CONFIG_HOME")"
echo "PASS: a FIFO at the preference path is neither read nor replaced"
