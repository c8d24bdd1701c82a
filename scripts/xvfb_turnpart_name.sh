#!/usr/bin/env bash
# Renames the first turn part of the first course with real double clicks
# and keys under Xvfb, then clears the name (an empty answer):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_turnpart_name.sh [build/run]
# PNGs: <run>/screenshots/xvfb_rename_*.png (the list shows the name, the
# prompt offers it, and after the empty answer the list shows "1." again).
set -u
RUN=$(cd "${1:-build/run}" && pwd)
OUT="$RUN/screenshots"
cd "$RUN"
shot() { sleep 0.7; xwd -id "$2" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$OUT/xvfb_$1.png"; }
win() { xdotool search --onlyvisible --name "$1" | tail -1; }
./Quorel > /dev/null 2>&1 &
APP=$!
trap 'kill $APP 2>/dev/null' EXIT
sleep 6
xdotool key Escape; sleep 1
MAIN=$(win "Duzudoder")
xdotool windowfocus --sync "$MAIN"; sleep 0.3
xdotool key alt+e; sleep 0.5; xdotool key c; sleep 2
CL=$(win "^Courses$"); echo "course list $CL"
eval "$(xdotool getwindowgeometry --shell "$CL")"
xdotool mousemove $((X + 100)) $((Y + 108)) click --repeat 2 --delay 80 1; sleep 2
CS=$(win "^Course$"); echo "course screen $CS"
eval "$(xdotool getwindowgeometry --shell "$CS")"
shot rename_course_screen "$CS"
xdotool mousemove $((X + 650)) $((Y + 342)) click --repeat 2 --delay 80 1; sleep 2
TE=$(win "^Turn parts and groups$"); echo "turn editor $TE"
eval "$(xdotool getwindowgeometry --shell "$TE")"
xdotool mousemove $((X + 60)) $((Y + 87)) click --repeat 2 --delay 80 1; sleep 1.5
xdotool key ctrl+a; xdotool type "Evening"; xdotool key Return; sleep 1
shot rename_named "$TE"
xdotool mousemove $((X + 60)) $((Y + 87)) click --repeat 2 --delay 80 1; sleep 1.5
P=$(win "^Turn part name$"); [[ -n "$P" ]] && shot rename_prompt_prefilled "$P"
xdotool key ctrl+a BackSpace Return; sleep 1
shot rename_cleared "$TE"
