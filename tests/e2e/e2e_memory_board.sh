#!/usr/bin/env bash
# The real program under Xvfb plays "Find same pictures" on a fixture set of six pictures with
# the menu bar hidden: the small board fills the 1440 x 900 screen as laid out (card side 252,
# card 0 at 162, 36, a pitch of 288), closed cards show the card back at its own size, a click
# turns a card to its picture on one of the four colours, a second click on it turns it back,
# and a found pair gets the green frame and stays face up past the 2-second timer.
set -euo pipefail

exe=${PIMBOLO_EXECUTABLE:?set PIMBOLO_EXECUTABLE to the built pimbolo}

if [ -z "${PIMBOLO_E2E_INNER:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export PIMBOLO_E2E_INNER=1 PIMBOLO_E2E_WORK="$work"
    timeout 60 xvfb-run -a -s "-screen 0 1440x900x24" bash "$0"
    exit $?
fi

work=$PIMBOLO_E2E_WORK
app="$work/app"
mkdir -p "$app/Set 1" "$work/Resources" "$work/home/.config"
cp "$exe" "$app/pimbolo"
# The card back: 100 x 100, smaller than a card, so the rest of a closed card stays unpainted.
back="#123456"
convert -size 100x100 "xc:$back" "$work/Resources/Rueckseite.png"
colours=("#C81414" "#14C850" "#1414C8" "#C8C814" "#C814C8" "#14C8C8")
for i in "${!colours[@]}"; do
    convert -size 200x100 "xc:${colours[$i]}" "$app/Set 1/Bild$i.png"
done

# The preference file: big-endian floats, length-prefixed strings. No sound, no automatic
# repetition, menu bar hidden, no quit button; kind 4 (small memory board), set 1.
f() { printf "$1"; }
one='\x3f\x80\x00\x00'; zero='\x00\x00\x00\x00'; four='\x40\x80\x00\x00'
{
    f "$zero$zero$one$zero$four$one"
    for name in Figures Animals Empty Empty Empty; do
        printf "\\x$(printf %02x ${#name})%s" "$name"
        f "$one$one$one$one"
    done
    f "$one$one$one$one$one"
    f '\x00'
} > "$work/home/.config/Pimbolo (Pref.)"

pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy \
    "$app/pimbolo" >"$work/out.log" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n 1)
[ -n "$wid" ] || { echo "no Pimbolo window"; cat "$work/out.log"; exit 1; }

shot="$work/shot.ppm" # uncompressed: quick to take and to read
take_shot() { # the screen as a binary PPM: a three-line header, then 3 bytes a pixel
    import -window root -depth 8 "$shot"
    header=$(head -n 3 "$shot" | wc -c)
}
pixel() { # the colour at $1,$2 of the last screenshot, as #RRGGBB
    printf '#%s' "$(od -An -tx1 -j $((header + ($2 * 1440 + $1) * 3)) -N3 "$shot" | tr -d ' \n' | tr a-f A-F)"
}
# The colour at point $2,$3 of card $1 (0 to 11, row by row).
card_pixel() {
    pixel $((162 + 288 * ($1 % 4) + $2)) $((36 + 288 * ($1 / 4) + $3))
}
is_background() {
    case "$1" in "#FAA993" | "#C1E4EB" | "#FFF9BC" | "#E2F088") return 0 ;; esac
    return 1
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
        take_shot
        if [ "$want" = back ]; then
            corner=$(card_pixel "$card" 50 50)
            [ "$corner" = "$back" ] && return 0
        else
            centre=$(card_pixel "$card" 126 126)
            is_picture "$centre" && return 0
        fi
        sleep 0.1
    done
    echo "card $card does not show the $want"
    exit 1
}

wait_for_card 0 back
wait_for_card 11 back
# Left of the board and beyond the card back's 100 pixels the window's own background shows.
window_bg=$(pixel 100 450)
[ "$(card_pixel 0 150 150)" = "$window_bg" ] || { echo "card back is scaled: $(card_pixel 0 150 150)"; exit 1; }
[ "$(card_pixel 0 99 99)" = "$back" ] || { echo "card back is cut short"; exit 1; }
# Cards end where the layout puts them: the gap between cards 0 and 1 is the background.
[ "$(pixel $((162 + 252 + 18)) 100)" = "$window_bg" ] || { echo "no gap between cards 0 and 1"; exit 1; }

# A click turns card 0 to its picture on the deal's colour; a second click turns it back.
click_card 0
wait_for_card 0 picture
first=$(card_pixel 0 126 126)
colour=$(card_pixel 0 2 2)
is_background "$colour" || { echo "open card's corner shows $colour"; exit 1; }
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
    is_picture "$(card_pixel 0 126 126)" || { echo "card 0 closed while $k is open"; exit 1; }
    click_card "$k" # two cards open: both turn back
    wait_for_card "$k" back
    [ "$(card_pixel 0 50 50)" = "$back" ] || { echo "card 0 stayed open"; exit 1; }
done
[ -n "$partner" ] || { echo "card 0 has no partner"; exit 1; }

# The pair stays face up past the timer, framed in green.
sleep 2.5
take_shot
for k in 0 "$partner"; do
    [ "$(card_pixel "$k" 126 126)" = "$first" ] || { echo "card $k of the pair turned back"; exit 1; }
    [ "$(card_pixel "$k" 0 0)" = "#E2F088" ] || { echo "card $k has no green frame"; exit 1; }
    [ "$(card_pixel "$k" 251 251)" = "#E2F088" ] || { echo "card $k's frame misses its corner"; exit 1; }
    [ "$(card_pixel "$k" 2 2)" = "$colour" ] || { echo "card $k lost its colour"; exit 1; }
done

xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    echo "Ctrl+Q did not quit"
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; cat "$work/out.log"; exit 1; }
echo "ok"
