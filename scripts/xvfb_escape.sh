#!/usr/bin/env bash
# Escape, the close box and Cancel on the screens that hold typed input, and
# typing straight after New in the students editor, with real key presses and
# clicks under Xvfb with xdotool and a window manager (openbox is started
# when none runs):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_escape.sh [build/run]
# Each step checks which windows are open afterwards; the exit status is the
# number of failed steps. PNGs of the screen go to
# <run>/screenshots/xvfb_escape_*.png.
#
# The question is answered with Escape, its No, pressed in the box itself:
# where the keys of a box go is part of what is walked.
WALK=xvfb_escape
source "$(dirname "$0")/xvfb_walk.sh"
QUESTION="^Warning$"

# A click at (x, y) of the newest window titled exactly $1 (a negative y
# counts from its bottom).
click_in() {
    local w
    w=$(ids "^$1\$" | tail -1)
    [[ -z $w ]] && { echo "     (no '$1' to click)"; return 1; }
    geom "$w"
    click "${@:2}"
}
shot_of() { shot "$1" "$(ids "^$2\$" | tail -1)"; }
picture_name() { echo "$1" | tr 'A-Z ' 'a-z_'; }
# No on the question: Escape in the box.
keep_editing() {
    local q
    q=$(win "$QUESTION")
    [[ -n $q ]] && focus "$q"
    key Escape
}
main_menu() {
    focus "$MAIN"
    key "alt+$1"; pause 0.3; key "$2"
}

start_quorel

# Each screen: untouched, Escape closes it; changed, Escape asks and No
# keeps it; Cancel then closes it without a question.
#   title | menu keys | where to change it: x y clicks [typed] | Cancel: x y
# The time labels grow to show every unit: Cancel stays at the bottom.
SCREENS=(
    "School year|s s|85 224 1 20.2.|302 276"
    "Options|s o|19 295 1|498 371"
    "Time labels|s t|70 45 2 06:55|212 -24"
)
for screen in "${SCREENS[@]}"; do
    IFS="|" read -r title menu change cancel <<< "$screen"
    read -r cx cy clicks typed <<< "$change"
    name=$(picture_name "$title")
    # shellcheck disable=SC2086
    main_menu $menu
    win "^$title\$" > /dev/null
    expect "$title opens" "^$title\$" 1
    key Escape
    expect "$title: untouched, Escape closes it" "^$title\$" 0
    expect "$title: ... without a question" "$QUESTION" 0
    # shellcheck disable=SC2086
    main_menu $menu
    win "^$title\$" > /dev/null
    click_in "$title" "$cx" "$cy" "$clicks"
    if [[ -n $typed ]]; then
        key ctrl+a; type_text "$typed"
        [[ $title == "Time labels" ]] && key Return
    fi
    shot_of "${name}_changed" "$title"
    key Escape
    expect "$title: changed, Escape asks" "$QUESTION" 1
    shot "${name}_question" "$(ids "$QUESTION" | tail -1)"
    keep_editing
    expect "$title: No keeps the screen" "^$title\$" 1
    expect "$title: ... and the question is gone" "$QUESTION" 0
    # shellcheck disable=SC2086
    click_in "$title" $cancel
    expect "$title: Cancel closes it" "^$title\$" 0
    expect "$title: ... without a question" "$QUESTION" 0
    tidy
done

# A date that is no date, then Escape: only the question comes; the date
# is not checked on its way to it (Yes drops it, No hands it back).
main_menu s s
win "^School year$" > /dev/null
click_in "School year" 275 138
key ctrl+a; type_text "99.1."
key Escape
expect "School year: a wrong date, Escape asks" "$QUESTION" 1
expect "School year: ... and tells no error over the question" "^Error$" 0
keep_editing
expect "School year: No keeps the screen with the wrong date" "^School year$" 1
click_in "School year" 302 276
expect "School year: Cancel closes it" "^School year$" 0
expect "School year: ... and tells no error" "^Error$" 0
tidy

# The lesson dialog: a double click on an empty cell of the grid.
LESSON="New lesson"
focus "$MAIN"; geom "$MAIN"
click $((WW / 2)) $((WH / 2)) 2
expect "the lesson dialog opens" "^$LESSON\$" 1
if [[ -n $(win "^$LESSON\$") ]]; then
    # The keys start in the Courses table: Down moves its row, the
    # programme above it stays (seen in the picture).
    shot_of lesson_opened "$LESSON"
    key Down
    shot_of lesson_down "$LESSON"
    key Up
    click_in "$LESSON" 270 311  # the first turn part: its name field opens
    click_in "$LESSON" 740 505
    type_text "Lab"
    shot_of lesson_changed "$LESSON"
    key Escape
    expect "Lesson: changed, Escape asks" "$QUESTION" 1
    keep_editing
    expect "Lesson: No keeps the dialog" "^$LESSON\$" 1
    click_in "$LESSON" 862 586
    expect "Lesson: Cancel closes it" "^$LESSON\$" 0
    expect "Lesson: ... without a question" "$QUESTION" 0
fi
tidy

# The turn editor: Edit > Courses, the first course, its first turn's groups.
main_menu e c
if [[ -n $(win "^Courses$") ]]; then
    click_in Courses 100 108 2
    expect "the course screen opens" "^Course$" 1
    win "^Course$" > /dev/null
    click_in Course 650 342 2
    expect "the turn editor opens" "^Turn parts and groups$" 1
    if [[ -n $(win "^Turn parts and groups$") ]]; then
        click_in "Turn parts and groups" 95 376  # add a turn part
        shot_of turn_editor_changed "Turn parts and groups"
        key Escape
        expect "Turn editor: changed, Escape asks" "$QUESTION" 1
        keep_editing
        expect "Turn editor: No keeps it" "^Turn parts and groups$" 1
        click_in "Turn parts and groups" 676 514
        expect "Turn editor: Cancel closes it" "^Turn parts and groups$" 0
        expect "Turn editor: ... and the course screen stays" "^Course$" 1
    fi
    focus "$(ids '^Course$' | tail -1)"
    key Escape
    expect "the untouched course screen closes on Escape" "^Course$" 0
fi
tidy

# The students editor: New, then the number typed straight away.
main_menu e s
expect "the students editor opens" "^Students$" 1
if [[ -n $(win "^Students$") ]]; then
    click_in Students 750 90
    type_text "4711"; key Return
    shot_of students_typed_after_new Students
    key Escape
    expect "Students: the typed row is held, Escape asks" "$QUESTION" 1
    keep_editing
    click_in Students 802 576
    expect "Students: Cancel closes it" "^Students$" 0
fi
tidy

# Enter presses the button with the focus frame. Room properties: Delete on
# the first row; the question opens on No, so Enter keeps the property and
# the untouched editor then closes on Escape without a question.
main_menu s r
if [[ -n $(win "^Room properties$") ]]; then
    click_in "Room properties" 60 60
    click_in "Room properties" 405 76
    expect "Room properties: Delete asks" "$QUESTION" 1
    q=$(win "$QUESTION"); [[ -n $q ]] && focus "$q"
    shot delete_question_opens_on_no "$(ids "$QUESTION" | tail -1)"
    key Return
    expect "Room properties: Enter is No, the editor stays" "^Room properties$" 1
    expect "Room properties: ... and the question is gone" "$QUESTION" 0
    focus "$(ids '^Room properties$' | tail -1)"
    key Escape
    expect "Room properties: nothing was deleted, Escape closes at once" "^Room properties$" 0
    expect "Room properties: ... without a question" "$QUESTION" 0
fi
tidy

# Groups: a note typed, Escape: the question opens on No, so Enter keeps
# the editor with the note; Cancel closes it.
main_menu e g
if [[ -n $(win "^Groups$") ]]; then
    click_in Groups 350 111 2
    type_text "Held"; key Return
    shot groups_note "$(ids '^Groups$' | tail -1)"
    key Escape
    expect "Groups: a note typed, Escape asks" "$QUESTION" 1
    q=$(win "$QUESTION"); [[ -n $q ]] && focus "$q"
    key Return
    expect "Groups: Enter is No, the editor stays" "^Groups$" 1
    expect "Groups: ... and the question is gone" "$QUESTION" 0
    shot groups_note_kept "$(ids '^Groups$' | tail -1)"
    # Students of the group: a student moved in (the group is full: Enter
    # on that question adds anyway), then Escape asks.
    click_in Groups 350 111
    click_in Groups 680 234
    if [[ -n $(win "^Students of the group$") ]]; then
        click_in "Students of the group" 110 106
        click_in "Students of the group" 455 234
        [[ -n $(ids "$QUESTION") ]] && { focus "$(ids "$QUESTION" | tail -1)"; key Return; }
        shot students_of_group_moved "$(ids '^Students of the group$' | tail -1)"
        focus "$(ids '^Students of the group$' | tail -1)"
        key Escape
        expect "Students of the group: a student moved in, Escape asks" "$QUESTION" 1
        keep_editing
        expect "Students of the group: No keeps it" "^Students of the group$" 1
        click_in "Students of the group" 862 596
        expect "Students of the group: Cancel closes it" "^Students of the group$" 0
        expect "Students of the group: ... without a question" "$QUESTION" 0
    else
        echo "FAIL Students of the group did not open"; failures=$((failures + 1))
    fi
    click_in Groups 742 556
    expect "Groups: Cancel closes it" "^Groups$" 0
fi
tidy

# Export over a file already there: the question's Enter is No; Shift+Tab
# moves to Yes, and Enter then writes the file.
EXPORTED=/tmp/xvfb_walk_export_$$.csv
echo "precious" > "$EXPORTED"
main_menu d e
if [[ -n $(win "Save") ]]; then
    key ctrl+a; type_text "$EXPORTED"; key Return
    expect "Export: the replace question" "$QUESTION" 1
    q=$(win "$QUESTION"); [[ -n $q ]] && focus "$q"
    key shift+Tab
    shot replace_question_shift_tab "$(ids "$QUESTION" | tail -1)"
    key Return
    expect "Export: ... answered" "$QUESTION" 0
    if grep -q ";" "$EXPORTED"; then echo "ok   Export: Shift+Tab, Enter is Yes, the file is written"; else
        echo "FAIL Export: Shift+Tab, Enter did not write the file"; failures=$((failures + 1)); fi
fi
rm -f "$EXPORTED"
tidy
finish
