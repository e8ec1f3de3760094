#!/usr/bin/env bash
# "Preferences..." from the File menu opens the preferences window at its design size with real
# fonts; Escape closes it and the program keeps running.
set -u
if [ -z "${PIMBOLO_XVFB:-}" ]; then
  exec env PIMBOLO_XVFB=1 timeout 60 xvfb-run -a -s "-screen 0 1440x900x24" bash "$0" "$@"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$pid" ] && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

export HOME="$work" XDG_CONFIG_HOME="$work/.config"
unset QT_QPA_PLATFORM
"$PIMBOLO_EXECUTABLE" >"$work/out.txt" 2>&1 &
pid=$!

main=$(timeout 15 xdotool search --sync --onlyvisible --name '^Pimbolo$' | head -n 1)
[ -n "$main" ] || fail "no Pimbolo window"
sleep 0.5

open_preferences() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # The File menu is the first menu of the bar; "Preferences..." is its third item.
  xdotool mousemove $((X + 20)) $((Y + 8)) click 1
  sleep 0.5
  xdotool key Down Down Down Return
  timeout 10 xdotool search --sync --onlyvisible --name '^Preferences$' | head -n 1
}

dialog=$(open_preferences)
[ -n "$dialog" ] || fail "the preferences window did not open"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$WIDTH" = 420 ] && [ "$HEIGHT" = 329 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 420x329"
import -window "$dialog" "$work/general.png" || fail "no screenshot"
colours=$(convert "$work/general.png" -format %k info:)
[ "$colours" -gt 8 ] || fail "the window looks empty ($colours colours)"

xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Preferences$' >/dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Preferences$' >/dev/null && fail "Escape did not close the window"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

echo "ok: preferences window 420x329, closed by Escape"
