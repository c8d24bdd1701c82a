#!/usr/bin/env bash
# Real keys in questions, messages, prompts and file choosers that stand over
# an editor, on the sample year under Xvfb:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/xvfb_keys.sh [build/run]
# Keys and clicks go through the X server's test extension (scripts/xinput.py,
# needing only libX11 and libXtst), so the window system decides which
# window gets them. Each step checks which windows are open afterwards; the
# exit status is the number of failed steps. PNGs of the screen go to
# <run>/screenshots/xvfb_keys_*.png.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
RUN=$(cd "${1:-build/run}" && pwd)
OUT="$RUN/screenshots"
mkdir -p "$OUT"
cd "$RUN"
X() { python3 "$HERE/xinput.py" "$@"; }
failures=0
pause() { sleep "${1:-1}"; }
win() { X find "$1" | tail -1; }
count() { X find "$1" | wc -l; }
shot() { pause 0.5; [[ -n "$2" ]] && X shot "$2" "$OUT/xvfb_keys_$1.png"; }
expect() {  # step, title regex, how many such windows must be open
    local n
    n=$(count "$2")
    if [[ $n == "$3" ]]; then echo "ok   $1"; else
        echo "FAIL $1 ('$2': $n open, want $3; shown: $(X titles | tr '\n' '|'))"
        failures=$((failures + 1))
    fi
}
# Opens the window of a menu item (alt+menu, item letter) and sets X, Y, W, H.
open_from_menu() {
    X focus "$MAIN"; pause 0.3
    X key "alt+$1"; pause 0.5; X key "$2"; pause 2
    WIN=$(win "$3")
    [[ -z "$WIN" ]] && { echo "FAIL '$3' did not open"; failures=$((failures + 1)); return 1; }
    read -r WX WY WW WH < <(X geom "$WIN")
}
click() { X click $((WX + $1)) $((WY + $2)) "${3:-1}"; pause 0.6; }
# A failed step may leave windows over the main window: Escape on each, so
# the next step starts from the main window.
tidy() {
    local w
    for _ in 1 2 3 4; do
        w=$(X find "." | grep -v "^$MAIN$" | tail -1)
        [[ -z "$w" ]] && return
        X focus "$w"; X key Escape; pause 0.7
    done
}

./Quorel > /dev/null 2>&1 &
APP=$!
trap 'kill $APP 2>/dev/null' EXIT
pause 8
X key Escape; pause 1  # the splash
MAIN=$(win "Duzudoder")

# 1. Students editor, nothing changed, Import: Escape in the chooser closes
#    the chooser only.
if open_from_menu e s "^Students$"; then
    STUD=$WIN
    click 750 222
    shot 1_chooser "$(win '^Open file$')"
    expect "1. the import's chooser is open" "^Open file$" 1
    X key Escape; pause 1
    expect "1. Escape closes the chooser" "^Open file$" 0
    expect "1. ... and leaves the Students editor open" "^Students$" 1
    shot 1_after_escape "$STUD"
    X focus "$STUD"; click 800 576  # Cancel
fi
tidy

# 3. Branches with a typed row: Escape asks once; Escape on the question is
#    its No, and no second question comes.
if open_from_menu e b "^Branches$"; then
    BR=$WIN
    click 830 90; X type "Held"; X key Return; pause 0.5
    X key Escape; pause 1
    expect "3. Escape on the editor asks" "^Warning$" 1
    shot 3_question "$(win '^Warning$')"
    X key Escape; pause 1
    expect "3. Escape on the question closes it, no other comes" "^Warning$" 0
    expect "3. ... and the editor stays" "^Branches$" 1
    shot 3_after "$BR"
    X focus "$BR"; click 830 516  # Cancel
fi
tidy

# 4. Room properties, Delete property: Escape on the question is No and
#    the editor stays.
if open_from_menu s r "^Room properties$"; then
    RP=$WIN
    click 100 60
    click 405 76
    shot 4_question "$(win '^Warning$')"
    X key Escape; pause 1
    expect "4. Escape closes the delete question" "^Warning$" 0
    expect "4. ... and the editor stays (no orphan question)" "^Room properties$" 1
    shot 4_after "$RP"
    X focus "$RP"; click 405 376  # Cancel
fi
tidy

# 5. School year, a cleared date, OK: Enter on the error closes it, and
#    no second error comes; Escape on it likewise leaves the screen open.
for answer in Return Escape; do
    if open_from_menu s s "^School year$"; then
        SY=$WIN
        click 275 138; X key ctrl+a BackSpace
        click 197 276; pause 0.5
        expect "5. OK on a cleared date tells ($answer)" "^Error$" 1
        shot "5_error_$answer" "$(win '^Error$')"
        X key "$answer"; pause 1
        expect "5. $answer closes the error, none follows" "^Error$" 0
        expect "5. ... and the School year stays" "^School year$" 1
        X focus "$SY"; click 302 276  # Cancel
    fi
    tidy
done

# 2 and 7. Course screen: the turn editor's name prompt, and Enter in the
# tutors dialog's list.
if open_from_menu e c "^Courses$"; then
    click 100 108 2; pause 1.5
    CS=$(win "^Course$")
    if [[ -n "$CS" ]]; then
        read -r WX WY WW WH < <(X geom "$CS")
        click 650 342 2; pause 1.5
        TE=$(win "^Turn parts and groups$")
        expect "2. the turn editor opens" "^Turn parts and groups$" 1
        if [[ -n "$TE" ]]; then
            read -r WX WY WW WH < <(X geom "$TE")
            click 60 87 2; pause 1.5
            expect "2. the name prompt opens" "^Turn part name$" 1
            shot 2_prompt "$(win '^Turn part name$')"
            X key Escape; pause 1
            expect "2. Escape closes the prompt" "^Turn part name$" 0
            expect "2. ... and the turn editor stays" "^Turn parts and groups$" 1
            shot 2_after "$TE"
            click 676 514  # Cancel
        fi
        read -r WX WY WW WH < <(X geom "$CS")
        click 60 342 2; pause 1.5
        TT=$(win "^Tutors of the turn$")
        expect "7. the tutors dialog opens" "^Tutors of the turn$" 1
        if [[ -n "$TT" ]]; then
            read -r WX WY WW WH < <(X geom "$TT")
            click 100 40
            shot 7_highlighted "$TT"
            X key Return; pause 1
            expect "7. Enter in the list confirms" "^Tutors of the turn$" 0
            shot 7_course_after "$CS"
        fi
        read -r WX WY WW WH < <(X geom "$CS")
        click 942 626  # Cancel
    fi
fi
tidy
echo "failed steps: $failures"
exit $failures
