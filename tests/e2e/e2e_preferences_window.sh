#!/usr/bin/env bash
# "Preferences..." from the File menu opens the preferences window at its design size with real
# fonts; Escape closes it and the program keeps running.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

# A copy of the program with a set of its own: a preference file or sets that a parent put
# beside the built program play no part.
e2e_make_app
e2e_picture "$E2E_APP/Set 1/green.png" 64x64 green
e2e_start
main=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
# The window takes clicks on its menu bar once the bar is painted.
menu_bar_painted() {
    e2e_screenshot "$E2E_WORK/shot.ppm" && e2e_menu_bar_shown "$E2E_WORK/shot.ppm"
}
e2e_wait_for menu_bar_painted || e2e_fail "the menu bar did not show"

# Whether a menu's list shows: a window of the program's own, without a name, beside the main
# window.
menu_open() {
    xdotool search --onlyvisible --classname pimbolo 2>/dev/null | grep -vqx "$main"
}

open_preferences() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # The File menu is the first menu of the bar; "Preferences..." is its third item.
    xdotool mousemove $((X + 20)) $((Y + 8)) click 1
    e2e_wait_for menu_open || return 1
    xdotool key Down Down Down Return
    e2e_find_window Preferences
}

dialog=$(open_preferences) || e2e_fail "the preferences window did not open"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$WIDTH" = 420 ] && [ "$HEIGHT" = 329 ] || e2e_fail "window is ${WIDTH}x${HEIGHT}, expected 420x329"
import -window "$dialog" "$E2E_WORK/general.png" || e2e_fail "no screenshot"
colours=$(convert "$E2E_WORK/general.png" -format %k info:)
[ "$colours" -gt 8 ] || e2e_fail "the window looks empty ($colours colours)"

e2e_focus "$dialog"
xdotool key Escape
e2e_wait_gone Preferences || e2e_fail "Escape did not close the window"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended"

echo "ok: preferences window 420x329, closed by Escape"
