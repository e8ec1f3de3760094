#!/usr/bin/env bash
# Installs what is missing and builds Pimbolo into build/: everything (the program, the sample
# sets, the pictures, the user guide, the tests and the benchmarks), or only the targets named.
#
#   bash tools/build.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
