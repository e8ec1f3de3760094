#!/usr/bin/env bash
# The real program under Xvfb plays "Guess Numbers" on a one-picture set: the pictures and the
# nine number buttons lie on the screen with the menu bar shown and hidden (Ctrl+F), a wrong
# digit key takes its button away, and a click on the right button brings all nine back.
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
mkdir -p "$app/Set 1" "$work/home/.config"
cp "$exe" "$app/pimbolo"
# A picture smaller than any place: drawn at its own size, so each copy is 48 x 48 pixels.
convert -size 48x48 "xc:#FFA500" "$app/Set 1/Orange.png"

# The preference file beside the application: big-endian floats, length-prefixed strings.
# No sound, no automatic repetition, menu bar shown, no quit button; kind 6, set 1.
f() { printf "$1"; }
one='\x3f\x80\x00\x00'; zero='\x00\x00\x00\x00'; six='\x40\xc0\x00\x00'
{
    f "$zero$zero$zero$zero$six$one"
    for name in Figures Animals Empty Empty Empty; do
        printf "\\x$(printf %02x ${#name})%s" "$name"
        f "$one$one$one$one"
    done
    f "$one$one$one$one$one"
    f '\x00'
} > "$app/Pimbolo (Pref.)"

pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    sed 's/^/  pimbolo: /' "$work/out.log"
    exit 1
}

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy \
    "$app/pimbolo" >"$work/out.log" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n 1)
[ -n "$wid" ] || fail "no Pimbolo window"
# No window manager runs here: give the window the keyboard by hand.
xdotool windowfocus --sync "$wid"
sleep 0.5

# On 1440 x 900 the buttons are 152 pixels square with their top edge at 741 and the left
# edges 7 + 159 (i - 1), whether the menu bar shows or not.
button_x() { echo $((7 + 159 * ($1 - 1) + 10)); }
button_y=751

pixel() { # the colour at $2,$3 of screenshot $1, as #RRGGBB
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr a-f A-F
}
shoot() { import -window root "$work/$1.png"; echo "$work/$1.png"; }
# Right of the last column of places and above the buttons lies nothing but the window.
background() { pixel "$1" 1430 450; }
button_shown() { [ "$(pixel "$1" "$(button_x "$2")" $button_y)" != "$(background "$1")" ]; }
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
        [ "$(pixel "$shot" "$(button_x "$i")" 897)" = "$(background "$shot")" ] \
            || fail "$2: button $i reaches the screen's bottom edge"
    done
    [ "$(convert "$shot" -crop 1440x160+0+740 -fill black +opaque "#FFA500" -format "%[fx:maxima]" info:)" = 0 ] \
        || fail "$2: a picture reaches into the row of buttons"
}

shot=$(shoot start)
count=$(copies "$shot")
[ "$count" -ge 1 ] && [ "$count" -le 9 ] || fail "the turn shows $count copies, not 1 to 9"
for i in 1 2 3 4 5 6 7 8 9; do
    button_shown "$shot" "$i" || fail "button $i is not shown at the start"
done
fits "$shot" "menu bar shown"

# A wrong digit key: its button goes, the pictures stay.
wrong=$((count % 9 + 1))
xdotool key "$wrong"
sleep 0.5
shot=$(shoot wrong)
button_shown "$shot" "$wrong" && fail "button $wrong is still shown after the key $wrong"
[ "$(copies "$shot")" -eq "$count" ] || fail "a wrong key changed the pictures"

# A click on the right button: the next turn, with every button back.
xdotool mousemove "$(button_x "$count")" $((button_y + 50)) click 1
sleep 0.5
shot=$(shoot right)
button_shown "$shot" "$wrong" || fail "a click on the right button $count did not start the next turn"
count=$(copies "$shot")
[ "$count" -ge 1 ] && [ "$count" -le 9 ] || fail "the next turn shows $count copies"

# Menu bar hidden: the same turn, still on the screen.
xdotool key ctrl+f
sleep 0.7
shot=$(shoot hidden)
[ "$(copies "$shot")" -eq "$count" ] || fail "Ctrl+F changed the turn"
fits "$shot" "menu bar hidden"

xdotool key ctrl+q
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$pid" || fail "the program ended with an error"
pid=""
echo "PASS: Guess Numbers fits the screen and takes a key and a click"
