#!/usr/bin/env bash
# The real program under Xvfb plays "Guess Numbers" on a one-picture set: the pictures and the
# nine number buttons lie on the screen with the menu bar shown and hidden (Ctrl+F), a wrong
# digit key takes its button away, and a click on the right button brings all nine back.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
# A picture smaller than any place: drawn at its own size, so each copy is 48 x 48 pixels.
e2e_picture "$E2E_APP/Set 1/Orange.png" 48x48 "#FFA500"
# Beside the application: no sound, no automatic repetition, menu bar shown, no quit button;
# kind 6, set 1.
e2e_write_pref "$E2E_APP_PREF" 0 0 0 0 6 1

# On 1440 x 900 the buttons are 152 pixels square with their top edge at 741 and the left
# edges 7 + 159 (i - 1), whether the menu bar shows or not.
button_x() { echo $((7 + 159 * ($1 - 1) + 10)); }
button_y=751

shot="$E2E_WORK/shot.ppm"
# Right of the last column of places and above the buttons lies nothing but the window.
background() { e2e_pixel "$shot" 1430 450; }
button_shown() { [ "$(e2e_pixel "$shot" "$(button_x "$1")" $button_y)" != "$(background)" ]; }
# The orange pixels of the screenshot, in whole copies of the picture.
copies() {
    local n
    n=$(convert "$shot" -fill black +opaque "#FFA500" -fill white -opaque "#FFA500" \
        -format "%[fx:round(mean*w*h)]" info:)
    # Not a whole number of pictures: a count that no check accepts.
    if [ $((n % 2304)) -ne 0 ]; then echo -1; else echo $((n / 2304)); fi
}
# Nothing of the game below the buttons: their bottom edge lies 7 pixels above the screen's,
# and no picture reaches down to the buttons.
fits() {
    local i
    for i in 1 5 9; do
        [ "$(e2e_pixel "$shot" "$(button_x "$i")" 897)" = "$(background)" ] \
            || { why="button $i reaches the screen's bottom edge"; return 1; }
    done
    [ "$(convert "$shot" -crop 1440x160+0+740 -fill black +opaque "#FFA500" -format "%[fx:maxima]" info:)" = 0 ] \
        || { why="a picture reaches into the row of buttons"; return 1; }
}
# Whether the screenshot shows a turn: 1 to 9 copies, their number in $count, and the buttons
# of that turn. All nine show but those that the keys $2... took away and those the hint may
# have hidden since the turn began, at second $1 (of $SECONDS) or later: one wrong button every
# 10 seconds, never the right one.
turn_shown() {
    local began=$1 i hinted=0
    shift
    count=$(copies)
    [ "$count" -ge 1 ] && [ "$count" -le 9 ] || { why="the turn shows $count copies, not 1 to 9"; return 1; }
    for i in 1 2 3 4 5 6 7 8 9; do
        if button_shown "$i"; then
            [[ " $* " != *" $i "* ]] || { why="button $i is still shown after the key $i"; return 1; }
        elif [ "$i" = "$count" ]; then
            why="the right button $i is not shown"
            return 1
        elif [[ " $* " != *" $i "* ]]; then
            hinted=$((hinted + 1))
        fi
    done
    ((hinted <= (SECONDS - began) / 10)) ||
        { why="$hinted buttons are gone $((SECONDS - began)) s into the turn"; return 1; }
}
# Takes screenshots until check $@ passes on one; fails with what it found wrong last.
settled() {
    why="no screenshot"
    e2e_screenshot_until "$shot" "$@" || e2e_fail "$why"
}

began=$SECONDS
e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
e2e_focus "$wid"
first_turn() {
    turn_shown "$began" || return 1
    fits || { why="menu bar shown: $why"; return 1; }
}
settled first_turn

# A wrong digit key: its button goes, the pictures stay.
wrong=$((count % 9 + 1)) right=$count
xdotool key "$wrong"
wrong_key_taken() {
    turn_shown "$began" "$wrong" || return 1
    [ "$count" -eq "$right" ] || { why="a wrong key changed the pictures"; return 1; }
}
settled wrong_key_taken

# A click on the right button: the next turn, with every button back.
began=$SECONDS
xdotool mousemove "$(button_x "$count")" $((button_y + 50)) click 1
settled turn_shown "$began"

# Menu bar hidden: the same turn, still on the screen.
right=$count
xdotool key ctrl+f
bar_hidden() {
    if e2e_menu_bar_shown "$shot"; then why="Ctrl+F left the menu bar"; return 1; fi
    turn_shown "$began" || return 1
    [ "$count" -eq "$right" ] || { why="Ctrl+F changed the turn"; return 1; }
    fits || { why="menu bar hidden: $why"; return 1; }
}
settled bar_hidden

xdotool key ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not end the program"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the program ended with an error"
echo "PASS: Guess Numbers fits the screen and takes a key and a click"
