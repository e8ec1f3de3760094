#!/usr/bin/env bash
# The real program under Xvfb lays "Guess Numbers" out on a 1440 x 900 screen on the layout's
# pixels, with the menu bar shown and hidden (see numbers_layout.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/numbers_layout.sh"
e2e_begin 1440x900x24
numbers_layout_check_screen 1440
