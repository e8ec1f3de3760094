#!/usr/bin/env bash
# Installs what is missing and builds Pimbolo into build/ (the program, the sample sets, the
# pictures, the user guide and the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
