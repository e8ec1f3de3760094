#!/usr/bin/env bash
# The real program under Xvfb, on a fixture set: "Picture by Keypress" opens on the bare colour
# (the set has no picture for "A"), the key b shows the set's picture "Blau.png" centred on one
# of the four background colours, and Ctrl+Q quits with exit code 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
picture_colour="#1478C8" # rgb(20,120,200)
e2e_picture "$E2E_APP/Set 1/Blau.png" 200x150 "$picture_colour"
# Beside the application: no sound, no automatic repetition, menu bar hidden, no quit button;
# kind 2, set 1.
e2e_write_pref "$E2E_APP_PREF" 0 0 1 0 2 1

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
corner_x=$((X + 5)); corner_y=$((Y + HEIGHT - 5))

# The window paints asynchronously: each look waits for the centre to show what is to come.
e2e_look_for "$cx,$cy=$E2E_BACKGROUNDS" ||
    e2e_fail "centre of the window shows ${E2E_SEEN[0]:-nothing}, not the bare colour"
e2e_focus "$wid"
xdotool key --clearmodifiers b
# The picture is 200 x 150 and drawn unscaled: its edges lie 100 and 75 pixels from the centre.
e2e_look_for "$cx,$cy=$picture_colour" "$corner_x,$corner_y" $((cx - 99)),$cy $((cx - 102)),$cy ||
    e2e_fail "centre of the window shows ${E2E_SEEN[0]:-nothing}, not the picture"
e2e_is_background "${E2E_SEEN[1]}" || e2e_fail "corner shows ${E2E_SEEN[1]}, not a background colour"
[ "${E2E_SEEN[2]}" = "$picture_colour" ] || e2e_fail "picture's left edge shows ${E2E_SEEN[2]}"
e2e_is_background "${E2E_SEEN[3]}" || e2e_fail "left of the picture shows ${E2E_SEEN[3]}"

xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not quit"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit code $E2E_STATUS"
echo "ok"
