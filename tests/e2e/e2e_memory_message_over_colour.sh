#!/usr/bin/env bash
# The memory game's message on too few pictures stands over the game window's own colour, after
# choosing the game in "Choose game" and at start-up: while the message box is open, the screen
# around it shows what it shows after OK, not what lay there before. The message box used to
# open before the window had painted anything, over a black screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
for name in Apple Ball Cat Dog Egg; do
    e2e_picture "$E2E_APP/Set 1/$name.png" 64x64 orange
done
# In the user's folder: no sound, no automatic repetition, menu bar hidden, no quit button;
# kind 1 ("Pictures by random"), set 1: five pictures, one too few for the memory game.
e2e_write_pref "$E2E_USER_PREF" 0 0 1 0 1 1

# The message box: a window named as the game window is, other than it. Its id in $E2E_BOX, once
# it shows.
message_box_shows() {
    local wid geometry WIDTH
    E2E_BOX=""
    for wid in $(xdotool search --onlyvisible --name '^Pimbolo$' 2>/dev/null); do
        # A window listed may be gone by now: the closed game's window goes while this looks.
        geometry=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null) || continue
        WIDTH=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
        if [[ -n $WIDTH && $WIDTH -lt 1000 ]]; then
            E2E_BOX=$wid
            return 0
        fi
    done
    return 1
}
message_box_gone() {
    ! xdotool search --onlyvisible --name '^Pimbolo$' 2>/dev/null | grep -qx "$E2E_BOX"
}

# Points of the game window around the message box: its corners and the middle of its left edge,
# read at one moment into $E2E_AROUND.
colours_around() {
    e2e_look 4,895 4,4 1435,4 1435,895 4,450
    E2E_AROUND="${E2E_SEEN[*]}"
}
window_coloured() {
    colours_around
    [[ "$E2E_AROUND" != *"#000000"* ]]
}

# Reads the screen while the message is open, closes it, and compares with the screen after OK.
check_message() {
    local when=$1 during after
    e2e_wait_for message_box_shows || e2e_fail "$when: no message on too few pictures"
    colours_around
    during=$E2E_AROUND
    e2e_focus "$E2E_BOX"
    xdotool key Return
    e2e_wait_for message_box_gone || e2e_fail "$when: the message stayed after OK"
    # The window's colour once it shows after OK, however long that takes.
    e2e_wait_for window_coloured || true
    after=$E2E_AROUND
    echo "$when: around the message $during, after OK $after"
    [[ "$during" != *"#000000"* ]] || e2e_fail "$when: the message stood on black: $during"
    [[ "$during" == "$after" ]] || e2e_fail "$when: the window's colour came only after OK: $during, then $after"
}

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
# "Find same pictures (Small)", the fourth radio button.
e2e_choose_game_row "$wid" 3 || e2e_fail "Ctrl+O showed no \"Choose game\""
xdotool key Return
check_message "after choosing the game"

# Quitting stores the memory game, which the next start opens.
wid=$(e2e_find_window Pimbolo) || e2e_fail "no game window after the message"
e2e_focus "$wid"
xdotool key ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not end the program"
e2e_wait_gone Pimbolo || e2e_fail "the window stayed after Ctrl+Q"
e2e_start
check_message "at start-up"

kill -TERM "$E2E_PID"
e2e_wait_exit || e2e_fail "SIGTERM did not end the program"
echo "PASS: the message stood over the memory window's colour"
