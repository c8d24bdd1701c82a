#!/usr/bin/env bash
# Renames the first turn part of the first course with real double clicks
# and keys under Xvfb with xdotool and a window manager (openbox is started
# when none runs), then clears the name (an empty answer):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_turnpart_name.sh [build/run]
# PNGs: <run>/screenshots/xvfb_rename_*.png (the list shows the name, the
# prompt offers it, and after the empty answer the list shows "1." again).
WALK=xvfb
source "$(dirname "$0")/xvfb_walk.sh"
start_quorel
open_from_menu e c "^Courses$" || finish
click 100 108 2
CS=$(win "^Course$"); echo "course screen $CS"
geom "$CS"
shot rename_course_screen "$CS"
click 650 342 2
TE=$(win "^Turn parts and groups$"); echo "turn editor $TE"
geom "$TE"
click 60 87 2
win "^Turn part name$" > /dev/null
key ctrl+a; type_text "Evening"; key Return
shot rename_named "$TE"
click 60 87 2
P=$(win "^Turn part name$"); [[ -n "$P" ]] && shot rename_prompt_prefilled "$P"
key ctrl+a BackSpace Return
shot rename_cleared "$TE"
# A name typed, then Tab Tab to Cancel and Enter: the prompt's Cancel, the
# list still shows "1.".
click 60 87 2
P=$(win "^Turn part name$")
if [[ -n "$P" ]]; then
    type_text "Late"; key Tab Tab
    shot rename_prompt_on_cancel "$P"
    key Return
    expect "Tab Tab, Enter in the name prompt is Cancel" "^Turn part name$" 0
    shot rename_cancelled "$TE"
fi
finish
