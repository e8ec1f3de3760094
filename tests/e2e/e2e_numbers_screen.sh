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

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
e2e_focus "$wid"
sleep 0.5

# On 1440 x 900 the buttons are 152 pixels square with their top edge at 741 and the left
# edges 7 + 159 (i - 1), whether the menu bar shows or not.
button_x() { echo $((7 + 159 * ($1 - 1) + 10)); }
button_y=751

shoot() { e2e_screenshot "$E2E_WORK/$1.png"; echo "$E2E_WORK/$1.png"; }
# Right of the last column of places and above the buttons lies nothing but the window.
background() { e2e_pixel "$1" 1430 450; }
button_shown() { [ "$(e2e_pixel "$1" "$(button_x "$2")" $button_y)" != "$(background "$1")" ]; }
# The orange pixels of the screenshot, in whole copies of the picture.
copies() {
    local n
    n=$(convert "$1" -fill black +opaque "#FFA500" -fill white -opaque "#FFA500" \
        -format "%[fx:round(mean*w*h)]" info:)
    # Not a whole number of pictures: a count that no check accepts.
    if [ $((n % 2304)) -ne 0 ]; then echo -1; else echo $((n / 2304)); fi
}
# Nothing of the game below the buttons: their bottom edge lies 7 pixels above the screen's,
# and no picture reaches down to the buttons.
fits() {
    local shot=$1 i
    for i in 1 5 9; do
        [ "$(e2e_pixel "$shot" "$(button_x "$i")" 897)" = "$(background "$shot")" ] \
            || e2e_fail "$2: button $i reaches the screen's bottom edge"
    done
    [ "$(convert "$shot" -crop 1440x160+0+740 -fill black +opaque "#FFA500" -format "%[fx:maxima]" info:)" = 0 ] \
        || e2e_fail "$2: a picture reaches into the row of buttons"
}

shot=$(shoot start)
count=$(copies "$shot")
[ "$count" -ge 1 ] && [ "$count" -le 9 ] || e2e_fail "the turn shows $count copies, not 1 to 9"
for i in 1 2 3 4 5 6 7 8 9; do
    button_shown "$shot" "$i" || e2e_fail "button $i is not shown at the start"
done
fits "$shot" "menu bar shown"

# A wrong digit key: its button goes, the pictures stay.
wrong=$((count % 9 + 1))
xdotool key "$wrong"
sleep 0.5
shot=$(shoot wrong)
if button_shown "$shot" "$wrong"; then e2e_fail "button $wrong is still shown after the key $wrong"; fi
[ "$(copies "$shot")" -eq "$count" ] || e2e_fail "a wrong key changed the pictures"

# A click on the right button: the next turn, with every button back.
xdotool mousemove "$(button_x "$count")" $((button_y + 50)) click 1
sleep 0.5
shot=$(shoot right)
button_shown "$shot" "$wrong" || e2e_fail "a click on the right button $count did not start the next turn"
count=$(copies "$shot")
[ "$count" -ge 1 ] && [ "$count" -le 9 ] || e2e_fail "the next turn shows $count copies"

# Menu bar hidden: the same turn, still on the screen.
xdotool key ctrl+f
sleep 0.7
shot=$(shoot hidden)
[ "$(copies "$shot")" -eq "$count" ] || e2e_fail "Ctrl+F changed the turn"
fits "$shot" "menu bar hidden"

xdotool key ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not end the program"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the program ended with an error"
echo "PASS: Guess Numbers fits the screen and takes a key and a click"
