#!/usr/bin/env bash
# The system ending the program (SIGTERM at log-out or shut-down) is a quit like any other: the
# preference file is written and the exit code is 0.
set -euo pipefail

if [[ "${1:-}" != "--inside-xvfb" ]]; then
    : "${PIMBOLO_EXECUTABLE:?PIMBOLO_EXECUTABLE must name the built program}"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/app/Set 1" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    cp "$PIMBOLO_EXECUTABLE" "$work/app/pimbolo"
    convert -size 64x64 xc:green "$work/app/Set 1/green.png"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        timeout 50 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-xvfb "$work"
    exit $?
fi

work="$2"
"$work/app/pimbolo" >"$work/out.log" 2>&1 &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; cat "$work/out.log"; exit 1; }

timeout 20 xdotool search --sync --onlyvisible --name '^Pimbolo$' >/dev/null || fail "no Pimbolo window appeared"
kill -TERM "$pid"
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "Pimbolo did not end on SIGTERM"
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "exit code $status"
pref="$XDG_CONFIG_HOME/Pimbolo (Pref.)"
[[ -f "$pref" ]] || fail "no preference file after SIGTERM"
[[ $(stat -c %s "$pref") -eq 159 ]] || fail "the preference file has $(stat -c %s "$pref") bytes"
echo "PASS: SIGTERM quits and writes the preferences"
