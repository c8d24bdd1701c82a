#!/usr/bin/env bash
# Real keys in questions, messages, prompts and file choosers that stand over
# an editor or the main window (the question that guards unsaved work), and a
# typed row through a redraw of its table, on the sample year under Xvfb with xdotool and a window manager
# (openbox is started when none runs):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_keys.sh [build/run]
# Each step checks which windows are open afterwards; the exit status is the
# number of failed steps. PNGs of the screen go to
# <run>/screenshots/xvfb_keys_*.png.
WALK=xvfb_keys
source "$(dirname "$0")/xvfb_walk.sh"
start_quorel

# 1. Students editor, nothing changed, Import: Escape in the chooser closes
#    the chooser only.
if open_from_menu e s "^Students$"; then
    STUD=$WIN
    click 750 222
    shot 1_chooser "$(win '^Open file$')"
    expect "1. the import's chooser is open" "^Open file$" 1
    key Escape
    expect "1. Escape closes the chooser" "^Open file$" 0
    expect "1. ... and leaves the Students editor open" "^Students$" 1
    shot 1_after_escape "$STUD"
    focus "$STUD"; click 800 576  # Cancel
fi
tidy

# 3. Branches with a typed row: Escape asks once; Escape on the question is
#    its No, and no second question comes.
if open_from_menu e b "^Branches$"; then
    BR=$WIN
    click 830 90; type_text "Held"; key Return
    key Escape
    expect "3. Escape on the editor asks" "^Warning$" 1
    shot 3_question "$(win '^Warning$')"
    key Escape
    expect "3. Escape on the question closes it, no other comes" "^Warning$" 0
    expect "3. ... and the editor stays" "^Branches$" 1
    shot 3_after "$BR"
    focus "$BR"; click 830 516  # Cancel
fi
tidy

# 4. Room properties, Delete property: Escape on the question is No and
#    the editor stays.
if open_from_menu s r "^Room properties$"; then
    RP=$WIN
    click 100 60
    click 405 76
    shot 4_question "$(win '^Warning$')"
    key Escape
    expect "4. Escape closes the delete question" "^Warning$" 0
    expect "4. ... and the editor stays (no orphan question)" "^Room properties$" 1
    shot 4_after "$RP"
    focus "$RP"; click 405 376  # Cancel
fi
tidy

# 5. School year, a cleared date, OK: Enter on the error closes it, and
#    no second error comes; Escape on it likewise leaves the screen open.
for answer in Return Escape; do
    if open_from_menu s s "^School year$"; then
        SY=$WIN
        click 275 138; key ctrl+a BackSpace
        click 197 276
        expect "5. OK on a cleared date tells ($answer)" "^Error$" 1
        shot "5_error_$answer" "$(win '^Error$')"
        key "$answer"
        expect "5. $answer closes the error, none follows" "^Error$" 0
        expect "5. ... and the School year stays" "^School year$" 1
        focus "$SY"; geom "$SY"; click 302 276  # Cancel
    fi
    tidy
done

# 2 and 7. Course screen: the turn editor's name prompt, and Enter in the
# tutors dialog's list.
if open_from_menu e c "^Courses$"; then
    click 100 108 2
    CS=$(win "^Course$")
    if [[ -n $CS ]]; then
        geom "$CS"
        click 650 342 2
        TE=$(win "^Turn parts and groups$")
        expect "2. the turn editor opens" "^Turn parts and groups$" 1
        if [[ -n $TE ]]; then
            geom "$TE"
            click 60 87 2
            expect "2. the name prompt opens" "^Turn part name$" 1
            shot 2_prompt "$(win '^Turn part name$')"
            key Escape
            expect "2. Escape closes the prompt" "^Turn part name$" 0
            expect "2. ... and the turn editor stays" "^Turn parts and groups$" 1
            shot 2_after "$TE"
            click 676 514  # Cancel
        fi
        geom "$CS"
        click 60 342 2
        TT=$(win "^Tutors of the turn$")
        expect "7. the tutors dialog opens" "^Tutors of the turn$" 1
        if [[ -n $TT ]]; then
            geom "$TT"
            click 100 40
            shot 7_highlighted "$TT"
            key Return
            expect "7. Enter in the list confirms" "^Tutors of the turn$" 0
            shot 7_course_after "$CS"
        fi
        geom "$CS"
        click 942 626  # Cancel
    fi
fi
tidy

# 8. The tutor list: Enter on the highlighted tutor opens the editor, as a
# double click does; Tab to Edit... and Enter opens it as Space does.
if open_from_menu e t "^Tutors$"; then
    TL=$WIN
    key Down Return
    expect "8. Enter in the tutor list opens the tutor" "^Tutor$" 1
    shot 8_tutor_from_list "$(win '^Tutor$')"
    [[ -n $(ids '^Tutor$') ]] && { focus "$(ids '^Tutor$' | tail -1)"; key Escape; }
    expect "8. ... and the untouched tutor closes on Escape" "^Tutor$" 0
    focus "$TL"
    click 370 76  # Edit...
    [[ -n $(ids '^Tutor$') ]] && { focus "$(ids '^Tutor$' | tail -1)"; key Escape; }
    focus "$TL"
    key Return
    expect "8. Enter on the focused Edit... opens the tutor" "^Tutor$" 1
    [[ -n $(ids '^Tutor$') ]] && { focus "$(ids '^Tutor$' | tail -1)"; key Escape; }
    focus "$TL"; key Escape
    expect "8. Escape closes the list" "^Tutors$" 0
fi
tidy

# 9. Branches: a name typed with letters Windows-1250 lacks keeps them when
#    New branch draws the table anew; OK asks about them, and Enter on the
#    question is "Change the text": the editor stays with the name whole.
if open_from_menu e b "^Branches$"; then
    BR=$WIN
    click 830 90; type_text "Физика"; key Return
    click 830 90  # New branch again: the table is drawn anew
    shot 9_redrawn "$BR"
    click 830 480  # OK
    expect "9. OK asks about the letters" "^Warning$" 1
    shot 9_letters_question "$(win '^Warning$')"
    key Return
    expect "9. Enter is Change the text: the question closes" "^Warning$" 0
    expect "9. ... and the editor stays" "^Branches$" 1
    shot 9_after "$BR"
    focus "$BR"; click 830 516  # Cancel
fi
tidy

# 10. Unsaved work: a branch added and confirmed, then File > New, File >
#     Open and Exit, each answered with Enter: the question opens on No, so
#     the year stays open. Then File > Open with Tab and Enter (Yes) opens
#     the chooser; the sample is opened, and the keys go to the main window
#     again (Alt+E opens the Edit menu without a click).
if open_from_menu e b "^Branches$"; then
    click 830 90; type_text "Held"; key Return
    click 830 480  # OK
fi
expect "10. the branch is stored" "^Branches$" 0
TITLE=$(xdotool getwindowname "$MAIN")
for item in "n New" "o Open" "x Exit"; do
    read -r letter name <<< "$item"
    focus "$MAIN"
    key alt+f; pause 0.3; key "$letter"
    expect "10. $name asks first" "^Warning$" 1
    [[ $name == New ]] && shot 10_unsaved_question "$(win '^Warning$')"
    key Return
    expect "10. Enter on $name's question is No" "^Warning$" 0
    expect "10. ... no chooser follows" "^Open file$" 0
    expect "10. ... and the year stays open" "Duzudoder" 1
    if [[ $(xdotool getwindowname "$MAIN" 2> /dev/null) == "$TITLE" ]]; then echo "ok   10. ... unchanged ($name)"; else
        echo "FAIL 10. the main window's title changed after $name"; failures=$((failures + 1)); fi
done
focus "$MAIN"
key alt+f; pause 0.3; key o
expect "10. Open asks again" "^Warning$" 1
key Tab Return
expect "10. Tab, Enter is Yes: the chooser opens" "^Open file$" 1
type_text "sample_uni.xml"; key Return
expect "10. the sample is opened" "^Open file$" 0
shot 10_opened "$MAIN"
key alt+e; pause 0.3; key b
expect "10. after Open, Alt+E B opens Branches without a click" "^Branches$" 1
[[ -n $(ids '^Branches$') ]] && key Escape
expect "10. ... and Escape closes it" "^Branches$" 0
tidy
finish
