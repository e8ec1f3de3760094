#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pimbolo on the bundled sample sets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec build/bin/pimbolo
