#!/usr/bin/env bash
# Choosing another game from the menu: Ctrl+O opens "Choose game", a click picks
# "Picture by Keypress", Return presses OK; the running game's window goes, the chosen game's
# window comes up, and after Ctrl+Q the preference file holds the chosen kind of game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

# The program with two small sets beside it, and a home of its own.
e2e_make_app
for name in Apple Ball Cat; do
    e2e_picture "$E2E_APP/Set 1/$name.png" 48x48 orange
    e2e_picture "$E2E_APP/Set 2/$name.png" 48x48 teal
done

e2e_start
first=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window came up"
# "Picture by Keypress", the second radio button.
e2e_choose_game_row "$first" 1 || e2e_fail "Ctrl+O showed no \"Choose game\" dialog"
xdotool key Return
e2e_wait_gone 'Choose game' || e2e_fail "the dialog stayed open after Return"

# The chosen game's window is a new one; the window that was in front has gone.
chosen=$(e2e_find_other_window Pimbolo "$first") || e2e_fail "no new Pimbolo window came up after OK"
if xdotool search --onlyvisible --name '^Pimbolo$' | grep -x "$first" >/dev/null; then
    e2e_fail "the earlier window is still shown"
fi

# Quitting writes the preference file; its fifth float (bytes 16 to 19, big-endian) is the kind.
e2e_focus "$chosen"
xdotool key ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not end the program"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "the program ended with status $E2E_STATUS"

pref=""
for candidate in "$E2E_USER_PREF" "$E2E_APP_PREF"; do
    [[ -f "$candidate" ]] && pref="$candidate"
done
[[ -n "$pref" ]] || e2e_fail "no preference file was written"
kind=$(od -An -tx1 -j16 -N4 "$pref" | tr -d ' \n')
[[ "$kind" == 40000000 ]] || e2e_fail "the preference file stores kind bytes $kind, not 2.0 (40000000)"

echo "PASS: Choose game switched to \"Picture by Keypress\""
