#!/usr/bin/env bash
# Installs what is missing, builds what running needs, and starts Pimbolo on the bundled sample
# sets. The tests and the benchmarks are left to tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# Pimbolo is a desktop program: without a display, say so before anything is installed or
# built, as the program itself would (app/main.cpp). macOS always has one.
case "$(uname -s)" in
  Linux | FreeBSD)
    if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "pimbolo: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
      echo "Pimbolo is a desktop program: start it from a desktop session." >&2
      exit 1
    fi
    ;;
esac

# The program with what it finds beside it: the sample sets, the pictures and the user guide.
bash tools/build.sh pimbolo pimbolo_content_files
exec build/bin/pimbolo
