# "Guess Numbers" on the real program, laid out on the whole screen with the menu bar lying over
# its top: started with the bar shown and with it hidden, then toggled twice with Ctrl+F. A
# one-colour square picture fills every shown place; the places and the number buttons stand on
# the layout's pixels. A toggle keeps the screen's size and so the picture side: nothing moves,
# and the rows keep the offset they started with. The hint hides one wrong button every 10
# seconds of a turn: a button wholly gone passes for one it hid, as far as the seconds since the
# program started allow. Sourced by e2e_numbers_layout_*.sh, one script for each screen size,
# after lib.sh.

green="#00FF00"

# The colour checks of check(): whether the pixel at $1,$2 is (or is not) colour $3. Reading
# pixels one by one is slow, so check runs twice: first with $collecting set, when every test
# passes and only notes its pixel, then on the colours of all those pixels read in one go.
declare -A colour_at
collecting=""
is() {
    if [ -n "$collecting" ]; then
        points+=("$1,$2")
        return 0
    fi
    [ "${colour_at[$1,$2]}" = "$3" ]
}
isnt() {
    [ -n "$collecting" ] && { is "$@"; return 0; }
    ! is "$@"
}
read_pixels() {
    local format="" point colours i
    for point in "${points[@]}"; do format+="#%[hex:p{$point}] "; done
    read -r -a colours <<<"$(convert "$shot" -format "$format" info:)"
    colour_at=()
    for i in "${!points[@]}"; do colour_at[${points[$i]}]=${colours[$i]}; done
}

# The layout for the screen's width $1 (1440 or 1024) with the rows' offset $2 (15 bar shown,
# 0 hidden): the picture side v, the rows' top edges, the columns' left edges, the button side
# b, the buttons' top edge and their left edges.
layout() {
    case "$1/$2" in
        1440/15) rows=(22 261 500) ;;
        1440/0) rows=(7 246 485) ;;
        1024/15) rows=(22 225 428) ;;
        1024/0) rows=(7 210 413) ;;
    esac
    if [ "$1" = 1440 ]; then
        W=1440 v=232 columns=(7 246 485 724 963)
        b=152 button_top=741 buttons=(7 166 325 484 643 802 961 1120 1279)
    else
        W=1024 v=196 columns=(7 210 413 616 819)
        b=106 button_top=655 buttons=(7 120 233 346 459 572 685 798 911)
    fi
}

# Checks the screenshot against the layout; prints the first fault and fails, or prints the
# shown places. $1: whether the bar must show; $turn_began: $SECONDS when the program started.
check() {
    local want_bar=$1 bg r c k x y cx cy i shown="" hidden=""
    if [ -z "$collecting" ]; then
        if e2e_menu_bar_shown "$shot"; then [ "$want_bar" = 1 ] || { echo "the menu bar shows"; return 1; }
        else [ "$want_bar" = 0 ] || { echo "no menu bar"; return 1; }; fi
    fi
    # Right of the last column, above the buttons, lies nothing but the window.
    is $((W - 3)) 450 "" || true # only to have the pixel read
    bg=${colour_at[$((W - 3)),450]:-}
    for r in 0 1 2; do
        for c in 0 1 2 3 4; do
            k=$((5 * r + c + 1)) x=${columns[$c]} y=${rows[$r]}
            cx=$((x + v / 2)) cy=$((y + v / 2))
            if ! is $cx $cy "$green"; then
                is $cx $cy "$bg" || { echo "place $k shows neither the picture nor the window"; return 1; }
                continue
            fi
            shown+=" $k"
            { is $x $cy "$green" && is $((x - 1)) $cy "$bg"; } || { echo "place $k: left edge not at $x"; return 1; }
            { is $((x + v - 2)) $cy "$green" && is $((x + v)) $cy "$bg"; } \
                || { echo "place $k: right edge not at $((x + v - 1))"; return 1; }
            { is $cx $((y + v - 2)) "$green" && is $cx $((y + v)) "$bg"; } \
                || { echo "place $k: bottom edge not at $((y + v - 1))"; return 1; }
            # A shown bar may lie over the top row.
            if [ "$want_bar" = 0 ] || [ "$r" -gt 0 ]; then
                { is $cx $y "$green" && is $cx $((y - 1)) "$bg"; } || { echo "place $k: top edge not at $y"; return 1; }
            fi
        done
    done
    # A button's frame lies on its edges, the window just outside them.
    y=$button_top cy=$((button_top + b / 2))
    for i in 1 2 3 4 5 6 7 8 9; do
        x=${buttons[$((i - 1))]} cx=$((x + 12))
        if [ -z "$collecting" ] && is $x $cy "$bg" && is $((x + b - 1)) $cy "$bg" \
            && is $cx $y "$bg" && is $cx $((y + b - 1)) "$bg"; then
            hidden+=" $i"
            continue
        fi
        { isnt $x $cy "$bg" && is $((x - 1)) $cy "$bg"; } || { echo "button $i: left edge not at $x"; return 1; }
        { isnt $((x + b - 1)) $cy "$bg" && is $((x + b)) $cy "$bg"; } \
            || { echo "button $i: right edge not at $((x + b - 1))"; return 1; }
        { isnt $cx $y "$bg" && is $cx $((y - 1)) "$bg"; } || { echo "button $i: top edge not at $y"; return 1; }
        { isnt $cx $((y + b - 1)) "$bg" && is $cx $((y + b)) "$bg"; } \
            || { echo "button $i: bottom edge not at $((y + b - 1))"; return 1; }
    done
    # A turn shows one to nine pictures: none yet, and the first frame came before the picture.
    [ -n "$shown" ] || { echo "no place shows the picture"; return 1; }
    # The hint never hides the right number, the number of pictures shown.
    set -- $shown
    [[ " $hidden " != *" $# "* ]] || { echo "button $# of the right number is gone"; return 1; }
    set -- $hidden
    (($# <= (SECONDS - turn_began) / 10)) ||
        { echo "buttons$hidden are gone $((SECONDS - turn_began)) s into the turn"; return 1; }
    echo "$shown"
}

# Takes screenshots until the screen passes check $1; then $shown holds the shown places.
settled() {
    points=()
    collecting=1
    check "$1" >/dev/null
    collecting=""
    shown="no screenshot"
    e2e_screenshot_until "$shot" checked "$1" || e2e_fail "$state: $shown"
}
# Check $1 on the screenshot; $shown holds what it says.
checked() {
    read_pixels && shown=$(check "$1")
}

# Screen width $1, started with the bar hidden ($2 = 1) or shown (0), then toggled twice.
numbers_layout_run() {
    local width=$1 hidden=$2 bar places toggle
    bar=$((1 - hidden))
    layout "$width" $((15 * bar))
    e2e_write_pref "$E2E_APP_PREF" 0 0 "$hidden" 0 6 1
    turn_began=$SECONDS
    e2e_start
    wid=$(e2e_find_window Pimbolo) || e2e_fail "no Pimbolo window"
    e2e_focus "$wid"
    state="started with the bar $([ "$hidden" = 1 ] && echo hidden || echo shown)"
    settled $bar
    places=$shown
    [ -n "$places" ] || e2e_fail "$state: no place shows the picture"
    for toggle in 1 2; do
        xdotool key --clearmodifiers ctrl+f
        bar=$((1 - bar))
        state+=", Ctrl+F"
        settled $bar
        [ "$shown" = "$places" ] || e2e_fail "$state: the turn's places changed"
    done
    xdotool key --clearmodifiers ctrl+q
    e2e_wait_exit || e2e_fail "$state: Ctrl+Q did not end the program"
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$state: exit code $E2E_STATUS"
}

# The whole check at screen width $1, inside Xvfb: started with the bar shown, then hidden.
numbers_layout_check_screen() {
    e2e_make_app
    # Larger than any place: scaled down, it fills the place (a scaled side may end a pixel
    # short).
    e2e_picture "$E2E_APP/Set 1/Green.png" 400x400 "$green"
    shot="$E2E_WORK/shot.ppm"
    numbers_layout_run "$1" 0
    numbers_layout_run "$1" 1
    echo "PASS: Guess Numbers stands on the layout's pixels at width $1, with the menu bar shown and hidden"
}
