# shellcheck shell=bash disable=SC2034
# Shared by the walks with real keys under Xvfb (xvfb_keys.sh, xvfb_escape.sh);
# sourced, not run. Needs xdotool, a window manager (openbox is started when
# none runs), xprop and xwininfo, and xwd, xwdtopnm and pnmtopng for the
# pictures.
#
# The caller sets WALK (the pictures' name prefix) and passes the run folder
# as $1. Keys and clicks go through the X server, so the window manager and
# the window system decide which window gets them. Windows are waited for
# by polling, up to QUOREL_WALK_PATIENCE seconds (default 15).
set -u
RUN=$(cd "${1:-build/run}" && pwd)
OUT="$RUN/screenshots"
mkdir -p "$OUT"
cd "$RUN" || exit 1
PATIENCE=${QUOREL_WALK_PATIENCE:-15}
failures=0
APP=""
WM=""

pause() { sleep "${1:-0.5}"; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
# Starts openbox when no window manager runs. Without xprop the check is not
# possible: openbox is started unless QUOREL_NO_WM says one is there.
start_wm() {
    if command -v xprop > /dev/null; then
        wm_running && return
    elif [[ -n ${QUOREL_NO_WM:-} ]]; then
        return
    fi
    openbox > /dev/null 2>&1 &
    WM=$!
    local i
    for ((i = 0; i < 10 * PATIENCE; i++)); do
        if command -v xprop > /dev/null; then wm_running && return; else pause 2; return; fi
        pause 0.1
    done
}
stop() {
    [[ -n $APP ]] && kill "$APP" 2> /dev/null
    [[ -n $WM ]] && kill "$WM" 2> /dev/null
}
trap stop EXIT

ids() { xdotool search --onlyvisible --name "$1" 2> /dev/null; }
count() { ids "$1" | wc -l; }
titles() { local w; for w in $(ids "."); do xdotool getwindowname "$w" 2> /dev/null; done | tr '\n' '|'; }
# Waits until exactly N windows match the title regex; false after PATIENCE.
settle_count() {
    local i
    for ((i = 0; i < 5 * PATIENCE; i++)); do
        [[ $(count "$1") == "$2" ]] && return 0
        pause 0.2
    done
    return 1
}
# The newest window whose title matches, once one is shown (empty if none).
win() {
    local i
    for ((i = 0; i < 5 * PATIENCE; i++)); do
        [[ $(count "$1") -gt 0 ]] && { ids "$1" | tail -1; return; }
        pause 0.2
    done
}
# step, title regex, how many such windows must be open. Once the count is
# reached it is looked at again a moment later, so a window that follows
# (a second message) is seen.
expect() {
    local n
    settle_count "$2" "$3" && pause 0.8
    n=$(count "$2")
    if [[ $n == "$3" ]]; then echo "ok   $1"; else
        echo "FAIL $1 ('$2': $n open, want $3; shown: $(titles))"
        failures=$((failures + 1))
    fi
}
focus() {
    if wm_running; then xdotool windowactivate --sync "$1" 2> /dev/null; else
        xdotool windowraise "$1" windowfocus --sync "$1" 2> /dev/null; fi
    pause 0.3
}
# Sets WX, WY, WW, WH: the window's inside on the screen. xwininfo, since
# xdotool's getwindowgeometry misplaces windows a window manager has framed.
geom() {
    local info
    info=$(xwininfo -id "$1" 2> /dev/null)
    WX=$(awk '/Absolute upper-left X:/ {print $4}' <<< "$info")
    WY=$(awk '/Absolute upper-left Y:/ {print $4}' <<< "$info")
    WW=$(awk '/Width:/ {print $2}' <<< "$info")
    WH=$(awk '/Height:/ {print $2}' <<< "$info")
    WX=${WX:-0} WY=${WY:-0} WW=${WW:-0} WH=${WH:-0}
}
# A click at (x, y) of the window last measured by geom; a negative y counts
# from its bottom. An optional third argument is the number of clicks.
click() {
    local y=$2
    ((y < 0)) && y=$((WH + y))
    xdotool mousemove --sync $((WX + $1)) $((WY + y)) click --repeat "${3:-1}" --delay 80 1
    pause 0.6
}
key() { xdotool key --delay 60 "$@"; pause 0.3; }
type_text() { xdotool type --delay 60 "$1"; pause 0.3; }
shot() {
    pause 0.5
    [[ -n $2 ]] && xwd -id "$2" -silent | xwdtopnm 2> /dev/null | pnmtopng > "$OUT/${WALK}_$1.png"
}
# Starts the program on the sample year and dismisses the splash; MAIN is
# the main window.
start_quorel() {
    start_wm
    ./Quorel > /dev/null 2>&1 &
    APP=$!
    MAIN=$(win "Duzudoder")
    [[ -z $MAIN ]] && { echo "FAIL the main window did not open"; exit 1; }
    pause 2
    key Escape  # the splash
    pause 1
}
# A failed step may leave windows over the main window: Escape on each, so
# the next step starts from the main window.
tidy() {
    local w
    for _ in 1 2 3 4; do
        w=$(ids "." | grep -v "^$MAIN$" | tail -1)
        [[ -z $w ]] && return
        focus "$w"; key Escape; pause 0.7
    done
}
# Opens the window of a menu item (alt+menu, item letter) and measures it.
open_from_menu() {
    focus "$MAIN"
    key "alt+$1"; pause 0.3; key "$2"
    WIN=$(win "$3")
    [[ -z $WIN ]] && { echo "FAIL '$3' did not open"; failures=$((failures + 1)); return 1; }
    geom "$WIN"
}
finish() { echo "failed steps: $failures"; exit "$failures"; }
