#!/usr/bin/env bash
# The memory game's message on too few pictures stands over the game window's own colour, after
# choosing the game in "Choose game" and at start-up: while the message box is open, the screen
# around it shows what it shows after OK, not what lay there before. The message box used to
# open before the window had painted anything, over a black screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin
# The program in English, whatever the machine's language: the script finds "Choose game" by its
# title.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

e2e_make_app
for name in Apple Ball Cat Dog Egg; do
    e2e_picture "$E2E_APP/Set 1/$name.png" 64x64 orange
done
# In the user's folder: no sound, no automatic repetition, menu bar hidden, no quit button;
# kind 1 ("Pictures by random"), set 1: five pictures, one too few for the memory game.
e2e_write_pref "$E2E_USER_PREF" 0 0 1 0 1 1
shot="$E2E_WORK/shot.ppm"

# The message box: a window named as the game window is, other than it. Its id, once it shows.
message_box() {
    local wid
    for _ in $(seq 200); do
        for wid in $(xdotool search --onlyvisible --name '^Pimbolo$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            if [[ $WIDTH -lt 1000 ]]; then
                echo "$wid"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Points of the game window around the message box: its corners and the middle of its left edge.
points=("4 895" "4 4" "1435 4" "1435 895" "4 450")
colours_at() {
    local point out=""
    e2e_screenshot "$shot"
    for point in "${points[@]}"; do
        out+="$(e2e_pixel "$shot" $point) "
    done
    echo "$out"
}

# Reads the screen while the message is open, closes it, and compares with the screen after OK.
check_message() {
    local when=$1 box during after
    box=$(message_box) || e2e_fail "$when: no message on too few pictures"
    during=$(colours_at)
    e2e_focus "$box"
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Pimbolo$' 2>/dev/null | grep -qx "$box" || break
        sleep 0.1
    done
    # The window's colour once it shows after OK, however long that takes.
    for _ in $(seq 100); do
        after=$(colours_at)
        [[ "$after" != *"#000000"* ]] && break
        sleep 0.1
    done
    echo "$when: around the message $during, after OK $after"
    [[ "$during" != *"#000000"* ]] || e2e_fail "$when: the message stood on black: $during"
    [[ "$during" == "$after" ]] || e2e_fail "$when: the window's colour came only after OK: $during, then $after"
}

e2e_start
wid=$(e2e_find_window Pimbolo 20) || e2e_fail "no Pimbolo window"
# "Find same pictures (Small)", the fourth radio button.
e2e_choose_game_row "$wid" 3 || e2e_fail "Ctrl+O showed no \"Choose game\""
xdotool key Return
check_message "after choosing the game"

# Quitting stores the memory game, which the next start opens.
wid=$(e2e_find_window Pimbolo 10) || e2e_fail "no game window after the message"
e2e_focus "$wid"
xdotool key ctrl+q
e2e_wait_exit 10 || e2e_fail "Ctrl+Q did not end the program"
e2e_wait_gone Pimbolo || e2e_fail "the window stayed after Ctrl+Q"
e2e_start
check_message "at start-up"

kill -TERM "$E2E_PID"
e2e_wait_exit 10 || e2e_fail "SIGTERM did not end the program"
echo "PASS: the message stood over the memory window's colour"
