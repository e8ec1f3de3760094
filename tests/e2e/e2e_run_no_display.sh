#!/usr/bin/env bash
# tools/run.sh without a display says so at once, with the program's own words and a non-zero
# exit code, before it installs or builds anything; with a display it builds and starts the
# program. The script runs from a copy of the checkout's tools/ whose build and install steps
# only record that they ran, so nothing is installed or built here.
set -u
source_dir=${PIMBOLO_SOURCE_DIR:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/tools" "$work/build/bin"
cp "$source_dir/tools/run.sh" "$work/tools/run.sh"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/built"\n' "$work" >"$work/tools/build.sh"
printf '#!/usr/bin/env bash\necho installed >>"%s/built"\n' "$work" >"$work/tools/install-deps.sh"
printf '#!/usr/bin/env bash\necho started >>"%s/started"\n' "$work" >"$work/build/bin/pimbolo"
chmod +x "$work/build/bin/pimbolo"

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
said=$("${no_display[@]}" bash "$work/tools/run.sh" 2>&1)
code=$?
expected=$("${no_display[@]}" "$PIMBOLO_EXECUTABLE" 2>&1)
[ "$code" -ne 0 ] || fail "run.sh exited with 0 without a display"
[ "$said" = "$expected" ] || fail "run.sh said \"$said\"; the program says \"$expected\""
[ ! -e "$work/built" ] || fail "run.sh built or installed before it looked for a display: $(cat "$work/built")"
[ ! -e "$work/started" ] || fail "run.sh started the program without a display"

for display in "DISPLAY=:0" "WAYLAND_DISPLAY=wayland-0"; do
  rm -f "$work/built" "$work/started"
  "${no_display[@]}" "$display" bash "$work/tools/run.sh" >/dev/null 2>&1 || fail "run.sh failed with $display"
  [ -s "$work/built" ] || fail "run.sh did not build with $display"
  [ -s "$work/started" ] || fail "run.sh did not start the program with $display"
done
echo "ok: without a display run.sh says \"${said%%$'\n'*}\" (exit code $code) and builds nothing"
