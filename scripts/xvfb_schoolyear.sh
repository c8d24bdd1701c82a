#!/usr/bin/env bash
# Real keys and clicks on the school-year screen, under Xvfb with xdotool and
# a window manager (openbox is started when none runs):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_schoolyear.sh [build/run]
# Each step checks which windows are open afterwards; the exit status is the
# number of failed steps. PNGs of the screen go to <run>/screenshots/xvfb_*.
WALK=xvfb
source "$(dirname "$0")/xvfb_walk.sh"
start_quorel
open_settings() { open_from_menu s s "^School year$"; SW=$WIN; focus "$SW"; }
field() { click "$1" "$2"; key ctrl+a; [[ -n "$3" ]] && type_text "$3"; }
# Points of the controls in the panel file: year, winter to, summer to, OK, Cancel.
YEAR=(225 52); TO_1=(275 138); FROM_2=(85 224); TO_2=(275 224); OK=(197 276); CANCEL=(302 276)

# A cleared field, then Cancel: the screen closes, no message takes the click.
open_settings
field "${TO_1[@]}" ""; key BackSpace
click "${CANCEL[@]}"
expect "a cleared field does not hold up Cancel" "^School year$" 0
expect "... and says nothing" "^Error$" 0

# A field left by a click on OK or Cancel is not checked on its own: OK
# checks every field, Cancel drops them. Tab from the last field onto OK
# leaves it like any other field: its date is checked.
open_settings
field "${TO_2[@]}" "31.13."
key Tab
expect "Tab from the last date checks it" "^Error$" 1
shot last_field_tab "$(win '^Error$')"
key Return
click "${CANCEL[@]}"
expect "... and Cancel then closes the screen" "^School year$" 0

# The year has the keys on opening, its text chosen: a year typed at once
# replaces it, and Enter stores it.
open_settings
type_text "2027"
shot year_typed_on_opening "$SW"
key Return
expect "a year typed on opening replaces the year, Enter stores it" "^School year$" 0
expect "... without a message" "^Error$" 0

# A cleared field, then OK: one message, from OK; the screen stays.
open_settings
field "${TO_1[@]}" ""; key BackSpace
click "${OK[@]}"
expect "OK with a cleared field tells" "^Error$" 1
shot cleared_field_ok "$(win '^Error$')"
key Return
expect "... and keeps the screen" "^School year$" 1
# Corrected, the next click on OK stores and closes.
field "${TO_1[@]}" "15.1."
click "${OK[@]}"
expect "the next OK is not swallowed" "^School year$" 0

# An end after week 52 of 2026/27 (1.10.2026 is a Thursday: week 52 ends on 26.9.).
open_settings
field "${YEAR[@]}" "2026"; field "${TO_2[@]}" "30.9."
click "${FROM_2[@]}"
expect "an end after week 52 is refused when left" "^Error$" 1
shot after_week_52 "$(win '^Error$')"
key Return

# 29.2. of 2028 for the school year 2027/28, whatever year is in force;
# Enter in the field presses OK.
field "${YEAR[@]}" "2027"; field "${TO_2[@]}" "29.2."
shot leap_day_typed "$SW"
click "${FROM_2[@]}"
expect "29.2. of a leap year passes the field check" "^Error$" 0
click "${TO_2[@]}"; key Return
expect "Enter presses OK and 29.2. is stored" "^School year$" 0

# And out of the leap year again: 2026/27 has no 29.2.
open_settings
field "${YEAR[@]}" "2026"; field "${TO_2[@]}" "29.2."
key Return
expect "29.2. of a common year is refused" "^Error$" 1
key Return
click "${CANCEL[@]}"
finish
