#!/usr/bin/env bash
# First run with an empty home folder: Pimbolo starts on the "Set 1" beside it, quits with Ctrl+Q
# and leaves the 159-byte first-run preference file in the user's preferences folder.
set -euo pipefail

if [[ "${1:-}" != "--inside-xvfb" ]]; then
    : "${PIMBOLO_EXECUTABLE:?PIMBOLO_EXECUTABLE must name the built program}"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/app/Set 1" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    cp "$PIMBOLO_EXECUTABLE" "$work/app/pimbolo"
    for colour in red blue; do
        convert -size 64x64 "xc:$colour" "$work/app/Set 1/$colour.png"
    done
    # The preferences folder does not exist yet, as on a fresh account.
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        timeout 50 xvfb-run -a -s "-screen 0 1440x900x24" bash "$0" --inside-xvfb "$work"
    exit $?
fi

work="$2"
"$work/app/pimbolo" >"$work/out.log" 2>&1 &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; cat "$work/out.log"; exit 1; }

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n1) || fail "no Pimbolo window appeared"
[[ -n "$window" ]] || fail "no Pimbolo window appeared"
[[ ! -e "$XDG_CONFIG_HOME/Pimbolo (Pref.)" ]] || fail "the preference file was written before quitting"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q

for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Pimbolo did not quit on Ctrl+Q"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "exit code $status"

pref="$XDG_CONFIG_HOME/Pimbolo (Pref.)"
[[ -f "$pref" ]] || fail "no preference file at $pref"
[[ ! -e "$work/app/Pimbolo (Pref.)" ]] || fail "a preference file appeared beside the application"

# Sound and auto-play on, kind 1, set 1; "Figures", "Animals" and three times "Empty" with their
# flags Random, Letter, Memory, KeyPress; the five Numbers flags; an empty sets folder path.
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
one=3f800000; zero=00000000
expected="$one$one$zero$zero$one$one"
expected+="07$(hex Figures)$one$zero$one$zero"
expected+="07$(hex Animals)$one$one$one$one"
for _ in 1 2 3; do expected+="05$(hex Empty)$zero$zero$zero$zero"; done
expected+="$one$one$zero$zero${zero}00"

size=$(stat -c %s "$pref")
[[ $size -eq 159 ]] || fail "the preference file has $size bytes, not 159"
actual=$(od -An -v -tx1 "$pref" | tr -d ' \n')
[[ "$actual" == "$expected" ]] || fail "unexpected bytes: $actual"
echo "PASS: first-run preference file, 159 bytes"
