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

# The point $2,$3 of card $1 (0 to 11, row by row), as e2e_look takes it.
card_point() {
    echo "$((162 + 288 * ($1 % 4) + $2)),$((36 + 288 * ($1 / 4) + $3))"
}
pictures=$(IFS='|'; echo "${colours[*]}")
click_card() {
    xdotool mousemove $((162 + 288 * ($1 % 4) + 126)) $((36 + 288 * ($1 / 4) + 126)) click 1
}
# Looks until card $1 shows the back (at a point of its corner) or a picture (at its centre),
# the window painting asynchronously, and reads the points $3... in the same look: their
# colours follow the card's in E2E_SEEN.
wait_for_card() {
    local card=$1 want=$2
    shift 2
    if [ "$want" = back ]; then
        e2e_look_for "$(card_point "$card" 50 50)=$back" "$@"
    else
        e2e_look_for "$(card_point "$card" 126 126)=$pictures" "$@"
    fi || e2e_fail "card $card does not show the $want: ${E2E_SEEN[0]:-nothing}"
}

wait_for_card 11 back
# Left of the board and beyond the card back's 100 pixels the window's own background shows;
# cards end where the layout puts them: the gap between cards 0 and 1 is the background.
wait_for_card 0 back 100,450 "$(card_point 0 150 150)" "$(card_point 0 99 99)" $((162 + 252 + 18)),100
window_bg=${E2E_SEEN[1]}
[ "${E2E_SEEN[2]}" = "$window_bg" ] || e2e_fail "card back is scaled: ${E2E_SEEN[2]}"
[ "${E2E_SEEN[3]}" = "$back" ] || e2e_fail "card back is cut short"
[ "${E2E_SEEN[4]}" = "$window_bg" ] || e2e_fail "no gap between cards 0 and 1"

# A click turns card 0 to its picture on the deal's colour; a second click turns it back. One
# open card starts no timer.
click_card 0
wait_for_card 0 picture "$(card_point 0 2 2)"
first=${E2E_SEEN[0]}
colour=${E2E_SEEN[1]}
e2e_is_background "$colour" || e2e_fail "open card's corner shows $colour"
click_card 0
wait_for_card 0 back

# Find card 0's partner. A mismatched pair turns back by itself when the 2-second timer runs
# out: the script waits for that rather than race the timer with a click of its own.
partner=""
for k in $(seq 1 11); do
    click_card 0
    click_card "$k"
    # Card 0 turned before card k: the look that shows k's picture shows card 0 open too.
    wait_for_card "$k" picture "$(card_point 0 126 126)"
    if [ "${E2E_SEEN[0]}" = "$first" ]; then
        partner=$k
        break
    fi
    [ "${E2E_SEEN[1]}" = "$first" ] || e2e_fail "card 0 closed while $k is open"
    wait_for_card "$k" back "$(card_point 0 50 50)=$back"
done
[ -n "$partner" ] || e2e_fail "card 0 has no partner"

# The pair stays face up past the timer, framed in green.
sleep 2.5
for k in 0 "$partner"; do
    e2e_look "$(card_point "$k" 126 126)" "$(card_point "$k" 0 0)" "$(card_point "$k" 251 251)" \
        "$(card_point "$k" 2 2)"
    [ "${E2E_SEEN[0]}" = "$first" ] || e2e_fail "card $k of the pair turned back"
    [ "${E2E_SEEN[1]}" = "#E2F088" ] || e2e_fail "card $k has no green frame"
    [ "${E2E_SEEN[2]}" = "#E2F088" ] || e2e_fail "card $k's frame misses its corner"
    [ "${E2E_SEEN[3]}" = "$colour" ] || e2e_fail "card $k lost its colour"
done

e2e_focus "$wid"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || e2e_fail "Ctrl+Q did not quit"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit code $E2E_STATUS"
echo "ok"
