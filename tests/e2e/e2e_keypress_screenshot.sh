#!/usr/bin/env bash
# The real program under Xvfb, on a fixture set: "Picture by Keypress" opens on the bare colour
# (the set has no picture for "A"), the key b shows the set's picture "Blau.png" centred on one
# of the four background colours, and Ctrl+Q quits with exit code 0.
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
picture_colour="#1478C8" # rgb(20,120,200)
convert -size 200x150 "xc:$picture_colour" "$app/Set 1/Blau.png"

# The preference file beside the application: big-endian floats, length-prefixed strings.
# No sound, no automatic repetition, menu bar hidden, no quit button; kind 2, set 1.
f() { printf "$1"; }
one='\x3f\x80\x00\x00'; zero='\x00\x00\x00\x00'; two='\x40\x00\x00\x00'
{
    f "$zero$zero$one$zero$two$one"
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

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy \
    "$app/pimbolo" >"$work/out.log" 2>&1 &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n 1)
[ -n "$wid" ] || { echo "no Pimbolo window"; cat "$work/out.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
corner_x=$((X + 5)); corner_y=$((Y + HEIGHT - 5))

pixel() { # the colour at $2,$3 of screenshot $1, as #RRGGBB
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr a-f A-F
}
is_background() {
    case "$1" in "#FAA993" | "#C1E4EB" | "#FFF9BC" | "#E2F088") return 0 ;; esac
    return 1
}
# Takes screenshots until the centre shows the expected kind of colour (the window paints
# asynchronously), for at most 10 seconds.
wait_for_centre() {
    local want=$1 shot="$work/shot.png" centre
    for _ in $(seq 1 50); do
        import -window root "$shot"
        centre=$(pixel "$shot" "$cx" "$cy")
        if [ "$want" = background ] && is_background "$centre"; then return 0; fi
        if [ "$want" = picture ] && [ "$centre" = "$picture_colour" ]; then return 0; fi
        sleep 0.2
    done
    echo "centre of the window shows $centre, expected the $want"
    return 1
}

wait_for_centre background
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers b
wait_for_centre picture
corner=$(pixel "$work/shot.png" "$corner_x" "$corner_y")
is_background "$corner" || { echo "corner shows $corner, not a background colour"; exit 1; }
# The picture is 200 x 150 and drawn unscaled: its edges lie 100 and 75 pixels from the centre.
edge=$(pixel "$work/shot.png" $((cx - 99)) "$cy")
[ "$edge" = "$picture_colour" ] || { echo "picture's left edge shows $edge"; exit 1; }
outside=$(pixel "$work/shot.png" $((cx - 102)) "$cy")
is_background "$outside" || { echo "left of the picture shows $outside"; exit 1; }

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
