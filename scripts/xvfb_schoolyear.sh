#!/usr/bin/env bash
# Real keys and clicks on the school-year screen, under Xvfb with xdotool:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_schoolyear.sh [build/run]
# Each step checks which windows are open afterwards; the exit status is the
# number of failed steps. PNGs of the screen go to <run>/screenshots/xvfb_*.
set -u
RUN=$(cd "${1:-build/run}" && pwd)
OUT="$RUN/screenshots"
mkdir -p "$OUT"
cd "$RUN"
failures=0
shot() { sleep 0.5; xwd -id "$2" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$OUT/xvfb_$1.png"; }
windows() { xdotool search --onlyvisible --name "." 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort | tr '\n' '|'; }
expect() {  # step, window title that must (1) or must not (0) be open
    if [[ "$(windows)" == *"|$2|"* || "$(windows)" == "$2|"* ]]; then open=1; else open=0; fi
    if [[ $open == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1 (windows: $(windows))"; failures=$((failures + 1)); fi
}
./Quorel > /dev/null 2>&1 &
APP=$!
trap 'kill $APP 2>/dev/null' EXIT
sleep 6
xdotool key Escape; sleep 1  # the splash
MAIN=$(xdotool search --onlyvisible --name "Duzudoder" | head -1)
open_settings() {
    xdotool windowfocus --sync "$MAIN"; sleep 0.3
    xdotool key alt+s; sleep 0.5; xdotool key s; sleep 1.5
    SW=$(xdotool search --onlyvisible --name "^School year$" | head -1)
    xdotool windowfocus --sync "$SW"
    eval "$(xdotool getwindowgeometry --shell "$SW")"
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
field() { click "$1" "$2"; xdotool key ctrl+a; [[ -n "$3" ]] && xdotool type "$3"; sleep 0.2; }
# Points of the controls in the panel file: year, winter to, summer to, OK, Cancel.
YEAR=(225 52); TO_1=(275 138); FROM_2=(85 224); TO_2=(275 224); OK=(197 276); CANCEL=(302 276)

# A cleared field, then Cancel: the screen closes, no message takes the click.
open_settings
field "${TO_1[@]}" ""; xdotool key BackSpace
click "${CANCEL[@]}"; sleep 1
expect "a cleared field does not hold up Cancel" "School year" 0
expect "... and says nothing" "Error" 0

# A field left for OK or Cancel (by a click, or by Tab from the last field)
# is not checked on its own: OK checks every field, Cancel drops them.

# A cleared field, then OK: one message, from OK; the screen stays.
open_settings
field "${TO_1[@]}" ""; xdotool key BackSpace
click "${OK[@]}"; sleep 1
expect "OK with a cleared field tells" "Error" 1
shot cleared_field_ok "$(xdotool search --onlyvisible --name '^Error$' | tail -1)"
xdotool key Return; sleep 0.5
expect "... and keeps the screen" "School year" 1
# Corrected, the next click on OK stores and closes.
field "${TO_1[@]}" "15.1."
click "${OK[@]}"; sleep 1
expect "the next OK is not swallowed" "School year" 0

# An end after week 52 of 2026/27 (1.10.2026 is a Thursday: week 52 ends on 26.9.).
open_settings
field "${YEAR[@]}" "2026"; field "${TO_2[@]}" "30.9."
click "${FROM_2[@]}"; sleep 1
expect "an end after week 52 is refused when left" "Error" 1
shot after_week_52 "$(xdotool search --onlyvisible --name '^Error$' | tail -1)"
xdotool key Return; sleep 0.5

# 29.2. of 2028 for the school year 2027/28, whatever year is in force;
# Enter in the field presses OK.
field "${YEAR[@]}" "2027"; field "${TO_2[@]}" "29.2."
shot leap_day_typed "$SW"
click "${FROM_2[@]}"; sleep 1
expect "29.2. of a leap year passes the field check" "Error" 0
click "${TO_2[@]}"; xdotool key Return; sleep 1
expect "Enter presses OK and 29.2. is stored" "School year" 0

# And out of the leap year again: 2026/27 has no 29.2.
open_settings
field "${YEAR[@]}" "2026"; field "${TO_2[@]}" "29.2."
xdotool key Return; sleep 1
expect "29.2. of a common year is refused" "Error" 1
xdotool key Return; sleep 0.5
click "${CANCEL[@]}"
exit $failures
