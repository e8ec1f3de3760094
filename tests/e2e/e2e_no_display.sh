#!/usr/bin/env bash
# Without any display the program says so plainly and exits with a non-zero code, instead of
# aborting inside the window system.
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PIMBOLO_EXECUTABLE" 2>&1)
code=$?
if [ "$code" -eq 0 ] || [ "$code" -gt 127 ]; then
  echo "expected a plain non-zero exit code, got $code"; exit 1
fi
case "$out" in
  *"no graphical display"*) echo "ok: exit code $code: $out" ;;
  *) echo "unexpected output: $out"; exit 1 ;;
esac
