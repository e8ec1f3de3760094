#!/usr/bin/env bash
# The system ending the program (SIGTERM at log-out or shut-down) is a quit like any other: the
# preference file is written and the exit code is 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin 1024x768x24

e2e_make_app
e2e_picture "$E2E_APP/Set 1/green.png" 64x64 green

e2e_start
e2e_find_window Pimbolo >/dev/null || e2e_fail "no Pimbolo window appeared"
kill -TERM "$E2E_PID"
e2e_wait_exit || e2e_fail "Pimbolo did not end on SIGTERM"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"
pref=$E2E_USER_PREF
[[ -f "$pref" ]] || e2e_fail "no preference file after SIGTERM"
[[ $(stat -c %s "$pref") -eq 159 ]] || e2e_fail "the preference file has $(stat -c %s "$pref") bytes"
echo "PASS: SIGTERM quits and writes the preferences"
