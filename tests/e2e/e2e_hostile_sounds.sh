#!/usr/bin/env bash
# Sounds a set may hold that once froze or exhausted the program: a WAV whose header claims
# hours, a half-hour MP3, a FIFO and a link to it named like sounds (a link to a device is no
# regular file either), a 1 GB file of other data named .mp3, an MP3 whose frames run for
# minutes behind a short first frame, an MP3 behind 10 MB of empty ID3 tags and a WAV behind
# 4 million empty chunks. In "Picture by Keypress" with sound on, each key's picture comes on
# screen, resident memory stays under 200 MB, and SIGTERM still quits and writes the preference
# file. How soon a picture comes is printed, not checked: on a busy machine that measures the
# machine. The benchmarks hold the bounds: bench_sound times what opening each of these files
# holds the GUI thread up, bench_keypress a key's picture.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin 800x600x24

e2e_make_app
set1="$E2E_APP/Set 1"
declare -A colour=([a]="#FF0000" [b]="#0000FF" [c]="#00A000" [d]="#FF00FF" [e]="#00FFFF" [f]="#804000" [g]="#404040"
                   [h]="#FFFF00" [i]="#8000FF")
for key in "${!colour[@]}"; do
    e2e_picture "$set1/${key^}.png" 300x200 "${colour[$key]}"
done
python3 - "$set1" <<'PY'
import os, struct, sys
folder = sys.argv[1]
def wav(data_bytes, written):
    fmt = struct.pack('<HHIIHH', 1, 2, 44100, 44100 * 4, 4, 16)
    return (b'RIFF' + struct.pack('<I', 36 + data_bytes) + b'WAVEfmt ' + struct.pack('<I', 16) + fmt
            + b'data' + struct.pack('<I', data_bytes) + bytes(written))
frame128 = b'\xff\xfb\x90\x64' + bytes(413)   # 26 ms
frame8 = b'\xff\xe3\x18\xc4' + bytes(68)      # 72 ms
open(os.path.join(folder, 'A.wav'), 'wb').write(wav(0xFFFFFF00, 1 << 20))
open(os.path.join(folder, 'B.mp3'), 'wb').write(frame128 * 72000)
with open(os.path.join(folder, 'E.mp3'), 'wb') as other:
    other.write(b'not a sound')
    other.truncate(1 << 30)
open(os.path.join(folder, 'F.mp3'), 'wb').write(frame128 + frame8 * 4000)
open(os.path.join(folder, 'G.wav'), 'wb').write(wav(44100 * 4, 44100 * 4))
open(os.path.join(folder, 'H.mp3'), 'wb').write((b'ID3\x03' + bytes(6)) * (1 << 20) + frame128 * 100)
fmt = struct.pack('<HHIIHH', 1, 1, 8000, 16000, 2, 16)
chunks = (b'junk' + bytes(4)) * 4000000
open(os.path.join(folder, 'I.wav'), 'wb').write(b'RIFF' + struct.pack('<I', 36 + len(chunks) + 16000) + b'WAVEfmt '
                                                + struct.pack('<I', 16) + fmt + chunks + b'data'
                                                + struct.pack('<I', 16000) + bytes(16000))
PY
mkfifo "$set1/C.wav"
ln -s C.wav "$set1/D.mp3"
# Beside the application: sound on, no automatic repetition, menu bar hidden, no quit button;
# kind 2 ("Picture by Keypress"), set 1.
e2e_write_pref "$E2E_APP_PREF" 1 0 1 0 2 1
touch -d '2001-01-01' "$E2E_APP_PREF"

e2e_start
wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
# A.png is the opening picture.
e2e_look_for "$cx,$cy=${colour[a]}" || e2e_fail "the opening picture did not show: ${E2E_SEEN[0]:-nothing}"
e2e_focus "$wid"

for round in 1 2; do
    for key in b c d e f g h i a; do
        out="$E2E_WORK/wait.out"
        "$E2E_SCREEN_WAIT" --ready --timeout $((E2E_PATIENCE * 1000)) "$cx,$cy=${colour[$key]}" >"$out" &
        waiter=$!
        e2e_wait_for grep -q ready "$out" || e2e_fail "the screen could not be read"
        xdotool key --clearmodifiers "$key"
        wait "$waiter" || e2e_fail "round $round: the picture of key $key did not show"
        read -r ms _ <<<"$(tail -n 1 "$out")"
        echo "round $round, key $key (${key^} and its sound): picture on screen after $ms ms"
    done
done

rss_kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$E2E_PID/status")
echo "resident memory: $((rss_kb / 1024)) MB"
[[ $rss_kb -lt $((200 * 1024)) ]] || e2e_fail "resident memory is $((rss_kb / 1024)) MB"

kill -TERM "$E2E_PID"
e2e_wait_exit || e2e_fail "Pimbolo did not end on SIGTERM"
[[ $E2E_STATUS -eq 0 ]] || e2e_fail "exit code $E2E_STATUS"
[[ "$E2E_APP_PREF" -nt "$set1/A.png" ]] || e2e_fail "the preference file was not written on SIGTERM"
echo "ok"
