#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/, and runs every test there. Leaks of system libraries are suppressed, each
# named in tools/sanitizers/lsan.supp; the runtime's defaults are in tools/sanitizers/defaults.cpp.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, where set, say how many jobs build and test
# at once; by default one a core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake -S . -B build-asan -DPIMBOLO_SANITIZE=ON >/dev/null
cmake --build build-asan
cd build-asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/../tools/sanitizers/lsan.supp \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure
