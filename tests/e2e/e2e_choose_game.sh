#!/usr/bin/env bash
# Choosing another game from the menu: Ctrl+O opens "Choose game", a click picks
# "Picture by Keypress", Return presses OK; the running game's window goes, the chosen game's
# window comes up, and after Ctrl+Q the preference file holds the chosen kind of game.
set -u

if [[ "${1:-}" != --inside-xvfb ]]; then
    exec timeout 55 xvfb-run -a -s "-screen 0 1440x900x24" bash "$0" --inside-xvfb
fi

executable="${PIMBOLO_EXECUTABLE:-${PIMBOLO_BUILD_DIR:-build}/bin/pimbolo}"
work="$(mktemp -d)"
pid=""

cleanup() {
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/pimbolo.log" ]] && sed 's/^/  pimbolo: /' "$work/pimbolo.log" >&2
    exit 1
}

# The program with two small sets beside it, and a home of its own.
mkdir -p "$work/app/Set 1" "$work/app/Set 2" "$work/home/.config"
cp "$executable" "$work/app/pimbolo" || fail "no executable at $executable"
for name in Apple Ball Cat; do
    convert -size 48x48 xc:orange "$work/app/Set 1/$name.png"
    convert -size 48x48 xc:teal "$work/app/Set 2/$name.png"
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"

"$work/app/pimbolo" >"$work/pimbolo.log" 2>&1 &
pid=$!

first="$(timeout 15 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n 1)"
[[ -n "$first" ]] || fail "no Pimbolo window came up"
# No window manager runs here: give the window the keyboard by hand.
xdotool windowfocus --sync "$first"

xdotool key ctrl+o
dialog="$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose game$' | head -n 1)"
[[ -n "$dialog" ]] || fail "Ctrl+O showed no \"Choose game\" dialog"
xdotool windowfocus --sync "$dialog"

# "Picture by Keypress", the second radio button (window coordinates 29, 55, 215 x 20).
xdotool mousemove --window "$dialog" 45 65 click 1
sleep 0.3
xdotool key Return

for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Choose game$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Choose game$' >/dev/null 2>&1 && fail "the dialog stayed open after Return"

# The chosen game's window is a new one; the window that was in front has gone.
chosen=""
for _ in $(seq 50); do
    chosen="$(xdotool search --onlyvisible --name '^Pimbolo$' 2>/dev/null | grep -vx "$first" | head -n 1)"
    [[ -n "$chosen" ]] && break
    sleep 0.1
done
[[ -n "$chosen" ]] || fail "no new Pimbolo window came up after OK"
xdotool search --onlyvisible --name '^Pimbolo$' | grep -qx "$first" && fail "the earlier window is still shown"

# Quitting writes the preference file; its fifth float (bytes 16 to 19, big-endian) is the kind.
xdotool windowfocus --sync "$chosen"
xdotool key ctrl+q
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$pid"
status=$?
pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status"

pref=""
for candidate in "$XDG_CONFIG_HOME/Pimbolo (Pref.)" "$work/app/Pimbolo (Pref.)"; do
    [[ -f "$candidate" ]] && pref="$candidate"
done
[[ -n "$pref" ]] || fail "no preference file was written"
kind="$(od -An -tx1 -j16 -N4 "$pref" | tr -d ' \n')"
[[ "$kind" == 40000000 ]] || fail "the preference file stores kind bytes $kind, not 2.0 (40000000)"

echo "PASS: Choose game switched to \"Picture by Keypress\""
