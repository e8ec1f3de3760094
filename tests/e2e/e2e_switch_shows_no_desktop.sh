#!/usr/bin/env bash
# Switching games through "Choose game" never shows what lies behind the game windows: from just
# before OK until the new game's first frame is on the screen, the bottom left corner of the
# screen, which shows a game's colour while a game window is there, is read over and over, as
# bench_switch reads it, and shows a game's colour at every read. The closed game's window used to
# go before the new one had painted, and the bare X server's black showed at every switch.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

screen_watch=${PIMBOLO_SCREEN_WATCH:-${PIMBOLO_BUILD_DIR:-build}/tests/e2e_screen_watch}
[[ -x "$screen_watch" ]] || e2e_fail "no screen_watch helper at $screen_watch"

e2e_make_app
for name in Apple Ball Cat Dog; do
    e2e_picture "$E2E_APP/Set 1/$name.png" 1600x1200 "#3050A0"
done
# In the user's folder: no sound, no automatic repetition, menu bar hidden, no quit button;
# kind 1 ("Pictures by random"), set 1.
e2e_write_pref "$E2E_USER_PREF" 0 0 1 0 1 1

# The corner of a game's canvas, below any menu bar (as bench_switch reads it), and the four
# colours a game draws on.
corner_x=4
corner_y=895
IFS='|' read -r -a colours <<<"$E2E_BACKGROUNDS"

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
e2e_look_for "$corner_x,$corner_y=$E2E_BACKGROUNDS" || e2e_fail "the first game shows no colour: ${E2E_SEEN[*]}"

# "Guess first letter" and "Pictures by random" in turns: the third and the first radio button
# of "Choose game".
switch=0
for row in 2 0 2 0; do
    switch=$((switch + 1))
    e2e_choose_game_row "$wid" "$row" || e2e_fail "switch $switch: Ctrl+O showed no \"Choose game\""

    out="$E2E_WORK/watch.out"
    stop="$E2E_WORK/watch.stop"
    rm -f "$stop"
    "$screen_watch" "$corner_x" "$corner_y" "$stop" $((E2E_PATIENCE * 2000)) "${colours[@]}" >"$out" 2>/dev/null &
    watcher=$!
    e2e_wait_for grep -q ready "$out" || e2e_fail "switch $switch: the screen watch did not start"
    xdotool key Return
    # The new game's window, and its first frame on the screen: the picture the closed one left
    # goes only then.
    new=$(e2e_find_other_window Pimbolo "$wid") || e2e_fail "switch $switch: no new game window came up"
    e2e_wait_gone Afterimage || e2e_fail "switch $switch: the closed game's picture stayed on the screen"
    touch "$stop"
    wait "$watcher" || e2e_fail "switch $switch: the screen showed no game's colour again: $(cat "$out")"
    result=$(tail -n 1 "$out")
    echo "switch $switch: $result"
    away=$(awk '{ print $3 }' <<<"$result")
    [[ $away -eq 0 ]] || e2e_fail "switch $switch: what lies behind the windows showed: $result"
    wid=$new
done

e2e_focus "$wid"
xdotool key ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not end the program"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "the program ended with status $E2E_STATUS"
echo "PASS: four switches showed a game's colour at every read"
