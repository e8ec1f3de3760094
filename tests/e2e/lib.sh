# Shared set-up for the end-to-end scripts: sourced, never run on its own.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   e2e_begin                      # re-runs the script under Xvfb; returns inside it
#   e2e_make_app                   # $E2E_APP/pimbolo, a copy of the built program
#   e2e_picture "$E2E_APP/Set 1/Red.png" 64x64 red
#   e2e_write_pref "$E2E_APP_PREF" 0 0 1 0 2 1
#   e2e_start
#   wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
#   ...
#   e2e_wait_exit || e2e_fail "Ctrl+Q did not quit"
#
# Inside Xvfb every script has its own temporary folder $E2E_WORK with an empty home as on a
# fresh account ($HOME, and $XDG_CONFIG_HOME not made yet), its own $XDG_RUNTIME_DIR, no sound
# device, the program in English (the language the scripts read) and a trap that ends the
# program; the outer run removes the folder, even when the time limit strikes.
#
# Every wait for the program (a window, a picture, its end) allows $E2E_PATIENCE seconds: the
# suite's generous limit, for a busy machine and the sanitizer build. A wait ends as soon as its
# condition holds.

E2E_EXECUTABLE=${PIMBOLO_EXECUTABLE:-${PIMBOLO_BUILD_DIR:-build}/bin/pimbolo}
E2E_SCREEN_WAIT=${PIMBOLO_SCREEN_WAIT:-${PIMBOLO_BUILD_DIR:-build}/tests/e2e_screen_wait}
E2E_PATIENCE=30

# Outside Xvfb: makes the temporary folder, starts Xvfb, runs this script again on its display
# with a time limit and a private session bus, ends Xvfb, removes the folder and exits with the
# script's status. The limit is below CTest's 300 s, so that all this still happens when it
# strikes.
# Inside: sets up the environment and the cleanup trap, and returns. $1 is the screen,
# 1440x900x24 unless given.
#
# The private bus: Qt's accessibility and platform theme ask for a session bus, and without one
# libdbus forks a helper to start one; under the sanitizers that child can hang for good, and the
# program with it, before it shows a window.
e2e_begin() {
    if [[ -z "${PIMBOLO_E2E_WORK:-}" ]]; then
        local status=0
        E2E_OUTER_WORK=$(mktemp -d)
        trap 'e2e_stop_xvfb; rm -rf "$E2E_OUTER_WORK"' EXIT
        trap 'exit 143' TERM INT HUP
        e2e_start_xvfb "${1:-1440x900x24}"
        PIMBOLO_E2E_WORK="$E2E_OUTER_WORK" timeout 240 dbus-run-session -- bash "$0" || status=$?
        [[ $status -ne 124 ]] || echo "FAIL: still running after 240 s" >&2
        exit "$status"
    fi

    E2E_WORK=$PIMBOLO_E2E_WORK
    E2E_APP="$E2E_WORK/app"
    E2E_LOG="$E2E_WORK/pimbolo.log"
    E2E_PID=""
    mkdir -p "$E2E_WORK/home" "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    export HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/home/.config"
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime" SDL_AUDIODRIVER=dummy
    # C.UTF-8 is there on every machine, whatever locales it has.
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset LANGUAGE
    # The program must talk to the Xvfb display, not to an offscreen platform from outside.
    unset QT_QPA_PLATFORM
    # Where the program reads and writes its preferences: the user's folder, or beside itself.
    E2E_USER_PREF="$XDG_CONFIG_HOME/Pimbolo (Pref.)"
    E2E_APP_PREF="$E2E_APP/Pimbolo (Pref.)"
    trap e2e_cleanup EXIT
    # A time limit sends TERM: leave through the EXIT trap so the program is ended too.
    trap 'exit 143' TERM INT HUP
}

# Starts Xvfb with screen $1 in $E2E_OUTER_WORK and exports DISPLAY and XAUTHORITY for it. Xvfb
# picks a free display number itself and says it once it takes connections (-displayfd); only
# clients with the cookie in $XAUTHORITY may connect. Every path goes to Xvfb as one argument,
# whatever TMPDIR holds (xvfb-run splits its -auth path at spaces). The server never resets: by
# default it does whenever its last client goes (a program that quit, an xdotool call), and a
# program started during a reset finds no display.
e2e_start_xvfb() {
    local cookie number="" said="$E2E_OUTER_WORK/display"
    export XAUTHORITY="$E2E_OUTER_WORK/Xauthority"
    cookie=$(mcookie)
    # The server takes every cookie in the file; a client looks its cookie up by display
    # number, which is added once Xvfb has picked it.
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    mkfifo "$said"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$said" >"$E2E_OUTER_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    read -r -t "$E2E_PATIENCE" number <"$said" || true
    if [[ -z "$number" ]]; then
        echo "FAIL: Xvfb did not start" >&2
        cat "$E2E_OUTER_WORK/xvfb.log" >&2
        exit 1
    fi
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
    export DISPLAY=":$number"
}

# Ends the Xvfb of e2e_start_xvfb, if it runs.
e2e_stop_xvfb() {
    [[ -n "${E2E_XVFB_PID:-}" ]] || return 0
    kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    E2E_XVFB_PID=""
}

# Ends the program if it still runs: TERM first, KILL if it does not go within 5 seconds.
e2e_cleanup() {
    [[ -n "${E2E_PID:-}" ]] || return 0
    if kill -0 "$E2E_PID" 2>/dev/null; then
        kill -TERM "$E2E_PID" 2>/dev/null || true
        local _
        for _ in $(seq 50); do
            kill -0 "$E2E_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$E2E_PID" 2>/dev/null || true
    fi
    wait "$E2E_PID" 2>/dev/null || true
    E2E_PID=""
}

# Says what went wrong, shows the program's output and ends the script.
e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -s "${E2E_LOG:-}" ]]; then sed 's/^/  pimbolo: /' "$E2E_LOG" >&2; fi
    exit 1
}

# The fixture application folder $E2E_APP with a copy of the built program; its sets are
# made with e2e_picture.
e2e_make_app() {
    mkdir -p "$E2E_APP"
    cp "$E2E_EXECUTABLE" "$E2E_APP/pimbolo" 2>/dev/null || e2e_fail "no executable at $E2E_EXECUTABLE"
}

# A picture file $1 of size $2 (WIDTHxHEIGHT) in one colour $3; its folder is made as needed.
e2e_picture() {
    mkdir -p "$(dirname "$1")"
    convert -size "$2" "xc:$3" "$1"
}

# A preference record in hex: every number is a big-endian float, every ":text" a string with
# its length in one byte before it (":" alone is the empty string).
e2e_record_hex() {
    local token text hex=""
    for token in "$@"; do
        if [[ $token == :* ]]; then
            text=${token#:}
            hex+=$(printf %02x "${#text}")$(printf %s "$text" | od -An -v -tx1 | tr -d ' \n')
        else
            case $token in
                0) hex+=00000000 ;; 1) hex+=3f800000 ;; 2) hex+=40000000 ;; 3) hex+=40400000 ;;
                4) hex+=40800000 ;; 5) hex+=40a00000 ;; 6) hex+=40c00000 ;;
                *) e2e_fail "no float for $token in a preference record" ;;
            esac
        fi
    done
    echo "$hex"
}

# Writes a preference file $1 with sound ($2), automatic repetition ($3), menu bar hidden ($4),
# quit button ($5), kind of game ($6) and set ($7); every set name and flag is on, as a user
# who switched everything on would leave them, and the sets folder path is empty.
e2e_write_pref() {
    local file=$1
    shift
    local hex
    hex=$(e2e_record_hex "$@" \
        :Figures 1 1 1 1 :Animals 1 1 1 1 :Empty 1 1 1 1 :Empty 1 1 1 1 :Empty 1 1 1 1 \
        1 1 1 1 1 :)
    mkdir -p "$(dirname "$file")"
    printf '%b' "$(sed 's/../\\x&/g' <<<"$hex")" >"$file"
}

# The bytes of file $1 in hex, as e2e_record_hex writes them.
e2e_file_hex() {
    od -An -v -tx1 "$1" | tr -d ' \n'
}

# Opens "Choose game" from game window $1 with Ctrl+O and clicks the radio button of row $2 (0 to
# 5, in the order of the games: random, keypress, letter, memory small and big, numbers); OK is
# left to the caller, and the click reaches the program before a key it sends. Fails quietly
# when the dialog does not come.
e2e_choose_game_row() {
    local dialog
    e2e_focus "$1"
    xdotool key ctrl+o
    dialog=$(e2e_find_window 'Choose game') || return 1
    e2e_focus "$dialog"
    # The radio buttons lie at window coordinates 29, 35 + 20 x row, 215 x 20 each.
    xdotool mousemove --window "$dialog" 45 $((45 + 20 * $2)) click 1
}

# Starts the program ($1, or the fixture copy) in the background, its output in $E2E_LOG.
e2e_start() {
    "${1:-$E2E_APP/pimbolo}" >"$E2E_LOG" 2>&1 &
    E2E_PID=$!
}

# Runs command $@ until it succeeds, every tenth of a second, for up to $E2E_PATIENCE seconds;
# fails if it never does.
e2e_wait_for() {
    local deadline=$((SECONDS + E2E_PATIENCE))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Prints the id of the first visible window named exactly $1, waiting for it; fails quietly
# when none comes.
e2e_find_window() {
    local wid
    wid=$(timeout "$E2E_PATIENCE" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [[ -n "$wid" ]] || return 1
    echo "$wid"
}

# Prints the id of a visible window named exactly $1 other than window $2, waiting for it; fails
# quietly when none comes. A message box or the next game's window beside $2.
e2e_find_other_window() {
    E2E_FOUND=""
    e2e_wait_for e2e_other_window_shows "$1" "$2" || return 1
    echo "$E2E_FOUND"
}
e2e_other_window_shows() {
    E2E_FOUND=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$2" | head -n 1) || true
    [[ -n "$E2E_FOUND" ]]
}

# Waits until no visible window is named exactly $1; fails if one stays.
e2e_wait_gone() {
    e2e_wait_for e2e_no_window "$1"
}
e2e_no_window() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Gives window $1 the keyboard; no window manager runs under Xvfb to do it.
e2e_focus() {
    timeout "$E2E_PATIENCE" xdotool windowfocus --sync "$1" 2>/dev/null || true
}

# Waits for the program to end; fails if it still runs. Once it has ended, $E2E_STATUS holds
# its exit code.
e2e_wait_exit() {
    e2e_wait_for e2e_program_ended || return 1
    E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    E2E_PID=""
}
e2e_program_ended() {
    ! kill -0 "$E2E_PID" 2>/dev/null
}

# Looks at points of the screen, all at one moment and in milliseconds, and puts their colours
# into the array E2E_SEEN, in order, as #RRGGBB. A point is "X,Y", or "X,Y=COLOURS" with the
# colours it is to show (see screen_wait.cpp). e2e_look looks once; e2e_look_for looks until
# the points show their colours and fails if they do not (E2E_SEEN then holds the last look).
# Where a timer of the program runs, these read the screen before it moves on; a screenshot of
# the whole screen can take seconds on a busy machine.
e2e_look() {
    e2e_screen_wait "$@"
}
e2e_look_for() {
    e2e_screen_wait --timeout $((E2E_PATIENCE * 1000)) "$@"
}
e2e_screen_wait() {
    local said status=0
    said=$("$E2E_SCREEN_WAIT" "$@") || status=$?
    read -r -a E2E_SEEN <<<"${said#* }"
    return "$status"
}

# A screenshot of the whole screen in file $1; a .ppm file is quickest to take and to read.
e2e_screenshot() {
    import -window root -depth 8 "$1"
}

# Takes screenshots into file $1 until command $2... passes on one, the window painting
# asynchronously; fails if none does within the limit.
e2e_screenshot_until() {
    local shot=$1 deadline=$((SECONDS + E2E_PATIENCE))
    shift
    until e2e_screenshot "$shot" && "$@"; do
        ((SECONDS < deadline)) || return 1
    done
}

# The colour at $2,$3 of screenshot $1, as #RRGGBB.
e2e_pixel() {
    local shot=$1 x=$2 y=$3
    if [[ $shot == *.ppm ]]; then
        # A binary PPM as import writes it: "P6", "width height" and "255" on three lines, then
        # 3 bytes a pixel. The header is read with builtins: this runs for every pixel.
        local magic width height max header
        { read -r magic; read -r width height; read -r max; } <"$shot"
        [[ $magic == P6 && $max == 255 ]] || e2e_fail "$shot is no 8-bit binary PPM"
        header=$((${#magic} + ${#width} + 1 + ${#height} + ${#max} + 3))
        printf '#%s\n' "$(od -An -tx1 -j $((header + (y * width + x) * 3)) -N3 "$shot" | tr -d ' \n' | tr a-f A-F)"
    else
        convert "$shot" -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr a-f A-F
    fi
}

# The four background colours a game draws on, as e2e_look takes them.
E2E_BACKGROUNDS="#FAA993|#C1E4EB|#FFF9BC|#E2F088"

# Whether colour $1 is one of the four background colours.
e2e_is_background() {
    [[ "|$E2E_BACKGROUNDS|" == *"|$1|"* ]]
}

# Whether screenshot $1 shows the menu bar: the dark letters of its first title at the screen's
# top left.
e2e_menu_bar_shown() {
    [ "$(convert "$1" -crop 40x14+8+2 -colorspace gray -format "%[fx:minima < 0.3]" info:)" = 1 ]
}
