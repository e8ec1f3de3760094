#!/usr/bin/env bash
# Set names and a sets path whose bytes are no UTF-8 (Latin-1, the Mac's own encoding, a lone
# 0x80) or that begin with a byte-order mark survive a start and a quit unchanged, byte for
# byte, and the sets folder with a Latin-1 name is found.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

# A string field of the record: its length in one byte, then its bytes, all in hex.
string_hex() {
    local length
    length=$(printf %s "$1" | wc -c)
    printf %02x "$length"
    printf %s "$1" | od -An -v -tx1 | tr -d ' \n'
}

e2e_make_app
sets="$E2E_WORK/Spiels"$'\xe4'"tze"
e2e_picture "$sets/Set 1/red.png" 64x64 red

long=""
for _ in $(seq 127); do long+=$'\xc3\xbc'; done
flags=$(e2e_record_hex 1 1 1 1)
record=$(e2e_record_hex 1 1 0 0 1 1)
record+=$(string_hex "Fr"$'\xfc'"chte")$flags
record+=$(string_hex $'\xef\xbb\xbf'"Tiere")$flags
record+=$(string_hex $'\x80')$flags
record+=$(string_hex "Fr"$'\x9f'"chte f"$'\x8a'"r Kinder")$flags
record+=$(string_hex "${long}x")$flags
record+=$(e2e_record_hex 1 1 1 1 1)
record+=$(string_hex "$sets")
mkdir -p "$XDG_CONFIG_HOME"
printf '%b' "$(sed 's/../\\x&/g' <<<"$record")" >"$E2E_USER_PREF"
[[ $(e2e_file_hex "$E2E_USER_PREF") == "$record" ]] || e2e_fail "the fixture record was not written as meant"

e2e_start
window=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window appeared"
# The game's full-screen window, not a message that the sets folder was not found.
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[[ $width -eq 1440 ]] || e2e_fail "the first window is $width pixels wide, not the full-screen game"

e2e_focus "$window"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || e2e_fail "Pimbolo did not quit on Ctrl+Q"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"

actual=$(e2e_file_hex "$E2E_USER_PREF")
[[ "$actual" == "$record" ]] || e2e_fail "the preference file changed: $actual instead of $record"
echo "PASS: names and sets path kept their bytes through a start and a quit"
