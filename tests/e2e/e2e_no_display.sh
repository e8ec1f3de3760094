#!/usr/bin/env bash
# Without any display the program says so plainly and exits with a non-zero code, instead of
# aborting inside the window system. A display that is named but can't be reached (a stale
# DISPLAY) is told the same way.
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

# A display number that no X server answers: no socket, no lock file.
stale=""
for n in $(seq 9137 9237); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then stale=":$n"; break; fi
done
[ -n "$stale" ] || { echo "no free display number to test with"; exit 1; }
out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$stale" "$PIMBOLO_EXECUTABLE" 2>&1)
code=$?
if [ "$code" -eq 0 ] || [ "$code" -gt 127 ]; then
  echo "expected a plain non-zero exit code for DISPLAY=$stale, got $code: $out"; exit 1
fi
case "$out" in
  *"display \"$stale\" could not be opened"*) echo "ok: exit code $code for DISPLAY=$stale" ;;
  *) echo "unexpected output for DISPLAY=$stale: $out"; exit 1 ;;
esac
