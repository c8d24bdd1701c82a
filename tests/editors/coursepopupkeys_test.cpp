// Keys in real popups over the course screen and its dialogs, and Enter in
// the tutors dialog's list. Each row: {screen under it, popup kind, key} ->
// {what closes, what the course holds after}.
#include "course_uifixture.h"

#include <optional>
#include <string>
#include <vector>

#include "editors/turneditor.h"
#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_skupina.h"
#include "support/realpopups.h"
#include "ui/langtexts.h"
#include "ui/popupdepth.h"

using namespace courseui;
using realpopups::Answerer;
using realpopups::key;

namespace {

class CoursePopupKeys : public CourseUiTest {
protected:
    void SetUp() override
    {
        CourseUiTest::SetUp();
        realPopups.emplace();
        timeoutsBefore = uitest::loopTimeouts();
    }
    void TearDown() override
    {
        realPopups.reset();
        CourseUiTest::TearDown();
    }
    std::optional<realpopups::Shown> realPopups;
    int timeoutsBefore = 0;

    static std::vector<int> groupsOf(const TurnPart *tp)
    {
        return std::vector<int>(tp->groups.items, tp->groups.items + tp->groups.count);
    }
};

}  // namespace

// Turn editor, a student number typed, the turn part's name prompt: Escape
// is the prompt's Cancel. The editor stays with what was typed, and its OK
// carries it into the course.
TEST_F(CoursePopupKeys, EscapeInTheTurnPartNamePromptCancelsThePromptOnly)
{
    ASSERT_EQ(tp1->use_cust_stud_num, 0);
    int shown = -1;
    bool editorStayed = false;
    int customAfter = -1;
    editStored(course->id, [&] {
        whenAtLeastDepth(2, [&] {
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 0), 0);
            ASSERT_EQ(uitest::setValueByUser(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, 1), 0);
            ASSERT_EQ(uitest::typeText(addGroupPanel, ADD_GROUP_ACT_STUD_NO, "25"), 0);
            const int before = uitest::realPopupsShown();
            {
                Answerer escape({key(KEY_ESCAPE)});
                escape.screenshotsAs(screenshotPath("popupkeys_turnpart_prompt"));
                // The list's double click, as the layer delivers it.
                SelectTurnPartCallback(addGroupPanel, ADD_GROUP_TURN_PARTS, EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
            }
            shown = uitest::realPopupsShown() - before;
            editorStayed = uitest::panelVisible(addGroupPanel) && uitest::topPopup() == addGroupPanel;
            customAfter = ctrlValue(addGroupPanel, ADD_GROUP_ACT_STUD_NO);
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS)[0], "1.") << "Cancel keeps the name";
            if (editorStayed)
                uitest::commit(addGroupPanel, ADD_GROUP_CONFIRM);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(editorStayed) << "Escape in the prompt closed the turn editor under it";
    const Turn *stored = turnOf(course, 1, 0);
    ASSERT_NE(stored, nullptr);
    const auto *first = static_cast<const TurnPart *>(GetElementByIndex(&stored->turnParts, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(customAfter, 25);
    EXPECT_EQ(first->use_cust_stud_num, 1) << "what was typed before the prompt reached the course";
    EXPECT_EQ(first->actual_students, 25);
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
}

// Course screen, a turn part left without groups, OK: Escape on "The turn
// part has no groups. Continue anyway?" is No. The course screen stays, no
// other question follows, and the course is as it was.
TEST_F(CoursePopupKeys, EscapeOnTheNoGroupsQuestionIsNo)
{
    std::vector<std::string> titles;
    int shown = -1;
    bool screenStayed = false;
    editStored(course->id, [&] {
        whenAtLeastDepth(2, [] {
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_SELECTED, 0), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_REMOVE), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_CONFIRM), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        const int before = uitest::realPopupsShown();
        {
            Answerer escape({key(KEY_ESCAPE)});
            escape.screenshotsAs(screenshotPath("popupkeys_no_groups"));
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
            titles = escape.titles();
        }
        shown = uitest::realPopupsShown() - before;
        screenStayed = uitest::panelVisible(coursePanel) && uitest::topPopup() == coursePanel;
        if (screenStayed) {
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
        }
    });
    EXPECT_EQ(shown, 1) << "Escape on the question reached the course screen and asked again";
    EXPECT_TRUE(screenStayed);
    EXPECT_EQ(groupsOf(tp2), std::vector<int>{GROUP_2}) << "the stored course is untouched";
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
}

// Tutors of the turn: Enter in the list of all tutors is the dialog's OK,
// not a double click on the highlighted tutor.
TEST_F(CoursePopupKeys, EnterInTheTutorsListConfirms)
{
    addTutor(3, "Zupan", "Eva");
    const Turn *turn = turnOf(course, 1, 0);
    ASSERT_EQ(turn->tutors.count, 1);
    bool dialogClosed = false;
    int tutorsInScreen = -1;
    editStored(course->id, [&] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1, uitest::Button::Left, true), 0);
        ASSERT_TRUE(uitest::panelVisible(addTutorPanel));
        ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_ALL, 0), 0);
        ASSERT_EQ(uitest::pressKey(addTutorPanel, ADD_TUTOR_ALL, KEY_ENTER), 0);
        dialogClosed = !uitest::panelVisible(addTutorPanel);
        tutorsInScreen = getTurnOfRow(getSelectedCoursePart(), 1)->tutors.count;
        if (!dialogClosed)
            uitest::commit(addTutorPanel, ADD_TUTOR_QUIT);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    EXPECT_TRUE(dialogClosed) << "Enter did not confirm";
    EXPECT_EQ(tutorsInScreen, 1) << "Enter added the highlighted tutor";
}

// The turn part's name prompt, a name typed: Enter is Confirm while the
// focus is in the name or on Confirm, and Cancel once Tab has reached it.
// Each row: {keys before Enter} -> {button pressed, the turn part's name}.
TEST_F(CoursePopupKeys, EnterInTheNamePromptPressesTheFocusedButton)
{
    struct Case {
        const char *keys;
        std::vector<int> before;
        std::string pressed;
        const char *label;  // the turn part in the editor's list after
    };
    const std::vector<Case> cases = {
        {"Enter", {}, CONFIRM_TEXT, "Lab"},
        {"Tab, Enter", {KEY_TAB}, CONFIRM_TEXT, "Lab"},
        {"Shift+Tab, Enter", {realpopups::SHIFT_TAB}, CANCEL_TEXT, "1."},
        {"Tab Tab, Enter", {KEY_TAB, KEY_TAB}, CANCEL_TEXT, "1."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        std::string label, pressed;
        editStored(course->id, [&] {
            whenAtLeastDepth(2, [&] {
                ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 0), 0);
                uitest::clearPopupLog();
                realpopups::Answer keys = {'L', 'a', 'b'};
                keys.insert(keys.end(), c.before.begin(), c.before.end());
                keys.push_back(KEY_ENTER);
                {
                    Answerer answer({keys});
                    SelectTurnPartCallback(addGroupPanel, ADD_GROUP_TURN_PARTS, EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
                }
                if (!uitest::popupLog().empty()) {
                    const uitest::PopupRecord &box = uitest::popupLog().back();
                    if (box.answer >= 1 && box.answer <= static_cast<int>(box.buttons.size()))
                        pressed = box.buttons[static_cast<std::size_t>(box.answer - 1)];
                }
                label = listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS)[0];
                uitest::commit(addGroupPanel, ADD_GROUP_QUIT);
            });
            ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
        });
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
        timeoutsBefore = uitest::loopTimeouts();
    }
}
