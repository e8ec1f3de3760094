#!/usr/bin/env bash
# The real program under Xvfb plays "Find same pictures" on a fixture set of six pictures with
# the menu bar hidden: the small board fills the 1440 x 900 screen as laid out (card side 252,
# card 0 at 162, 36, a pitch of 288), closed cards show the card back at its own size, a click
# turns a card to its picture on one of the four colours, a second click on it turns it back,
# and a found pair gets the green frame and stays face up past the 2-second timer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_make_app
# The card back: 100 x 100, smaller than a card, so the rest of a closed card stays unpainted.
back="#123456"
e2e_picture "$E2E_WORK/Resources/Rueckseite.png" 100x100 "$back"
colours=("#C81414" "#14C850" "#1414C8" "#C8C814" "#C814C8" "#14C8C8")
for i in "${!colours[@]}"; do
    e2e_picture "$E2E_APP/Set 1/Bild$i.png" 200x100 "${colours[$i]}"
done
# In the user's folder: no sound, no automatic repetition, menu bar hidden, no quit button;
# kind 4 (small memory board), set 1.
e2e_write_pref "$E2E_USER_PREF" 0 0 1 0 4 1

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"

shot="$E2E_WORK/shot.ppm" # uncompressed: quick to take and to read
pixel() { e2e_pixel "$shot" "$1" "$2"; }
# The colour at point $2,$3 of card $1 (0 to 11, row by row).
card_pixel() {
    pixel $((162 + 288 * ($1 % 4) + $2)) $((36 + 288 * ($1 / 4) + $3))
}
is_picture() {
    local c
    for c in "${colours[@]}"; do [ "$1" = "$c" ] && return 0; done
    return 1
}
click_card() {
    xdotool mousemove $((162 + 288 * ($1 % 4) + 126)) $((36 + 288 * ($1 / 4) + 126)) click 1
}
# Takes screenshots until card $1 shows the back ("back") or a picture ("picture"), for at
# most 10 seconds; the window paints asynchronously.
wait_for_card() {
    local card=$1 want=$2 centre corner
    for _ in $(seq 1 50); do
        e2e_screenshot "$shot"
        if [ "$want" = back ]; then
            corner=$(card_pixel "$card" 50 50)
            [ "$corner" = "$back" ] && return 0
        else
            centre=$(card_pixel "$card" 126 126)
            is_picture "$centre" && return 0
        fi
        sleep 0.1
    done
    e2e_fail "card $card does not show the $want"
}

wait_for_card 0 back
wait_for_card 11 back
# Left of the board and beyond the card back's 100 pixels the window's own background shows.
window_bg=$(pixel 100 450)
[ "$(card_pixel 0 150 150)" = "$window_bg" ] || e2e_fail "card back is scaled: $(card_pixel 0 150 150)"
[ "$(card_pixel 0 99 99)" = "$back" ] || e2e_fail "card back is cut short"
# Cards end where the layout puts them: the gap between cards 0 and 1 is the background.
[ "$(pixel $((162 + 252 + 18)) 100)" = "$window_bg" ] || e2e_fail "no gap between cards 0 and 1"

# A click turns card 0 to its picture on the deal's colour; a second click turns it back.
click_card 0
wait_for_card 0 picture
first=$(card_pixel 0 126 126)
colour=$(card_pixel 0 2 2)
e2e_is_background "$colour" || e2e_fail "open card's corner shows $colour"
click_card 0
wait_for_card 0 back

# Find card 0's partner: a mismatched pair is turned back by the next click.
partner=""
for k in $(seq 1 11); do
    click_card 0
    click_card "$k"
    wait_for_card "$k" picture # card 0 turned before it
    if [ "$(card_pixel "$k" 126 126)" = "$first" ]; then
        partner=$k
        break
    fi
    is_picture "$(card_pixel 0 126 126)" || e2e_fail "card 0 closed while $k is open"
    click_card "$k" # two cards open: both turn back
    wait_for_card "$k" back
    [ "$(card_pixel 0 50 50)" = "$back" ] || e2e_fail "card 0 stayed open"
done
[ -n "$partner" ] || e2e_fail "card 0 has no partner"

# The pair stays face up past the timer, framed in green.
sleep 2.5
e2e_screenshot "$shot"
for k in 0 "$partner"; do
    [ "$(card_pixel "$k" 126 126)" = "$first" ] || e2e_fail "card $k of the pair turned back"
    [ "$(card_pixel "$k" 0 0)" = "#E2F088" ] || e2e_fail "card $k has no green frame"
    [ "$(card_pixel "$k" 251 251)" = "#E2F088" ] || e2e_fail "card $k's frame misses its corner"
    [ "$(card_pixel "$k" 2 2)" = "$colour" ] || e2e_fail "card $k lost its colour"
done

e2e_focus "$wid"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not quit"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit code $E2E_STATUS"
echo "ok"
