// One rule for every screen that holds typed input: Escape and the close box
// ask "Close and discard them?" when something was changed there, and close
// at once when nothing was; Cancel never asks. Keys are delivered where the
// window system delivers them (the focus widget of the top window), never to
// a control the test picks. What the year holds afterwards, and for the
// dialogs of the course screen what its working copy shows, is what it was.
#include <functional>
#include <memory>
#include <string>

#include "course_uifixture.h"
#include "discardquestions.h"

#include "editors/hoursdetail.h"
#include "editors/schoolyear.h"
#include "editors/turneditor.h"
#include "model/options.h"
#include "panels/det_dur_screen.h"
#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_skupina.h"
#include "panels/misc_screen.h"
#include "panels/settingspanel.h"
#include "panels/time_labels.h"
#include "support/openyeartext.h"
#include "ui/langtexts.h"
#include "ui/miscscreen.h"
#include "ui/popupdepth.h"
#include "ui/scheduledialog.h"
#include "ui/timelabels.h"

using namespace courseui;

namespace {

std::string ctrlString(int panel, int control)
{
    std::string text;
    GetCtrlVal(panel, control, text);
    return text;
}

std::string tableText(int panel, int table, int column, int row)
{
    std::string text;
    GetTableCellVal(panel, table, MakePoint(column, row), text);
    return text;
}

int tableInt(int panel, int table, int column, int row)
{
    int value = -1;
    GetTableCellVal(panel, table, MakePoint(column, row), value);
    return value;
}

enum class Way { Escape, CloseBox, Cancel };

// One press on the screen, and what the planner sees then.
struct Step {
    const char *what;
    bool change;   // the planner changes something first
    Way way;
    int answer;    // the queued answer to the question: 1 discard, 2 keep editing
    int asked;     // questions expected
    bool stays;    // the screen is still open afterwards (then Cancel closes it)
};

const Step steps[] = {
    {"untouched, Escape", false, Way::Escape, 0, 0, false},
    {"untouched, close box", false, Way::CloseBox, 0, 0, false},
    {"changed, Escape, keep editing", true, Way::Escape, 2, 1, true},
    {"changed, close box, keep editing", true, Way::CloseBox, 2, 1, true},
    {"changed, Escape, discard", true, Way::Escape, 1, 1, false},
    {"changed, Cancel", true, Way::Cancel, 0, 0, false},
};

// A screen, how it is reached and what the planner changes in it.
struct Screen {
    const char *name;
    // Opens the screen, runs `inside` while it is shown and `afterClosed`
    // once it has closed (with the screen under it still open).
    std::function<void(std::function<void()> inside, std::function<void()> afterClosed)> run;
    std::function<int()> panel;
    int cancel;
    std::function<void()> change;
    // The screen runs a loop of its own and is taken down only once that
    // loop has ended: whether it stays is seen from the loop's next turn.
    bool ownLoop = false;
};

class CloseQuestion : public CourseUiTest {
protected:
    void SetUp() override
    {
        CourseUiTest::SetUp();
        addLesson(tp1, ROOM_A, 2, 8, 2, 1, 10);
        setDocumentModified(0);
    }

    // The year as a save would hold it and, while the course screen is open,
    // what its copy shows of the first turn and of the part's hours.
    static std::string held()
    {
        std::string text = openYearText();
        if (coursePanel > 0 && uitest::panelVisible(coursePanel))
            text += "\n" + tableText(coursePanel, COURSE_TABLE, 1, 1) + "|" + std::to_string(tableInt(coursePanel, COURSE_TABLE, 2, 1)) +
                    "|" + tableText(coursePanel, COURSE_TABLE, 4, 1) + "|" + ctrlString(coursePanel, COURSE_DURATION);
        return text;
    }

    // Every step on the screen, each from a fresh opening.
    void walk(const Screen &screen)
    {
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string(screen.name) + ": " + step.what);
            uitest::clearPopupLog();
            std::string before, after;
            int asked = -1, askedOnCancel = -1;
            bool stays = false, closedByCancel = false;
            // Set once the screen has closed: a look posted to a loop that
            // has ended by then finds nothing to do.
            auto closed = std::make_shared<bool>(false);
            screen.run(
                [&, closed] {
                    const int panel = screen.panel();
                    ASSERT_TRUE(uitest::panelVisible(panel));
                    before = held();
                    if (step.change)
                        screen.change();
                    if (step.answer != 0)
                        uitest::answerNextGeneric(step.answer);
                    switch (step.way) {
                    case Way::Escape:
                        EXPECT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
                        break;
                    case Way::CloseBox:
                        EXPECT_EQ(uitest::closeWindow(panel), 0);
                        break;
                    case Way::Cancel:
                        EXPECT_EQ(uitest::commit(panel, screen.cancel), 0);
                        break;
                    }
                    uitest::clearPendingAnswers();
                    asked = discardQuestionsAsked();
                    auto look = [&, closed, panel] {
                        if (*closed)
                            return;
                        stays = uitest::panelVisible(panel);
                        if (stays) {
                            // The planner goes on, then leaves with Cancel.
                            EXPECT_EQ(uitest::commit(panel, screen.cancel), 0);
                            askedOnCancel = discardQuestionsAsked() - asked;
                            closedByCancel = screen.ownLoop || !uitest::panelVisible(panel);
                        }
                    };
                    if (screen.ownLoop)
                        uitest::post(look);
                    else
                        look();
                },
                [&, closed] {
                    *closed = true;
                    after = held();
                });
            EXPECT_EQ(asked, step.asked);
            EXPECT_EQ(stays, step.stays);
            if (step.stays) {
                EXPECT_EQ(askedOnCancel, 0);
                EXPECT_TRUE(closedByCancel);
            }
            EXPECT_FALSE(before.empty());
            EXPECT_EQ(after, before);
            EXPECT_EQ(uitest::popupDepth(), 0);
        }
        EXPECT_EQ(isDocumentModified(), 0);
    }
};

TEST_F(CloseQuestion, EveryScreenWithTypedInputAsksBeforeDroppingItAndCancelNeverAsks)
{
    const int courseId = course->id;
    const Screen screens[] = {
        {"lesson dialog",
         [](auto inside, auto afterClosed) {
             whenShown(inside);
             editScheduleEntity(&scheduleEntityArray[0]);
             afterClosed();
         },
         [] { return schedulePanel; }, SCHEDULE_QUIT,
         [] { ASSERT_EQ(uitest::typeText(schedulePanel, SCHEDULE_DISPLAYNAME, "Lab", false), 0); }},
        {"turn editor",
         [courseId](auto inside, auto afterClosed) {
             editStored(courseId, [inside, afterClosed] {
                 whenAtLeastDepth(2, inside);
                 ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
                 afterClosed();
                 EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
             });
         },
         [] { return addGroupPanel; }, ADD_GROUP_QUIT,
         // Both groups have their turn part already: a third part is added.
         [] { ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_ADD_TURNPART), 0); }, true},
        {"tutors of the turn",
         [courseId](auto inside, auto afterClosed) {
             editStored(courseId, [inside, afterClosed] {
                 ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1, uitest::Button::Left, true), 0);
                 inside();
                 afterClosed();
                 EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
             });
         },
         [] { return addTutorPanel; }, ADD_TUTOR_QUIT,
         [] {
             ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_ALL, 0), 0);
             ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_ADD), 0);
         }},
        {"hours by week",
         [courseId](auto inside, auto afterClosed) {
             editStored(courseId, [inside, afterClosed] {
                 ASSERT_EQ(uitest::commit(coursePanel, COURSE_DETAIL_DURATION), 0);
                 inside();
                 afterClosed();
                 EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
             });
         },
         [] { return detailDurationPanel; }, DETAIL_DUR_CANCEL,
         [] { ASSERT_EQ(uitest::editCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 1, "4"), 0); }},
        {"school year",
         [](auto inside, auto afterClosed) {
             ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_DETAILS), 0);
             inside();
             afterClosed();
         },
         [] { return settingsPanel; }, SETTINGS_QUIT,
         [] { ASSERT_EQ(uitest::typeText(settingsPanel, SETTINGS_FROM_2, "20.2.", false), 0); }},
        {"time labels",
         [](auto inside, auto afterClosed) {
             ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_TIME_LABELS), 0);
             inside();
             afterClosed();
         },
         [] { return timeLabelsPanel; }, TIMELABELS_QUIT,
         [] { ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 1, 1, "06:55"), 0); }},
        {"options",
         [](auto inside, auto afterClosed) {
             uitest::post(inside);
             ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_MISC), 0);
             afterClosed();
         },
         [] { return miscPanel; }, MISC_SCR_QUIT,
         [] {
             ASSERT_EQ(uitest::typeText(miscPanel, MISC_SCR_DEFAULT_NUM_SEATS, "77", false), 0);
             int seats = 0;
             GetCtrlVal(miscPanel, MISC_SCR_DEFAULT_NUM_SEATS, seats);
             ASSERT_EQ(seats, 77);
         },
         true},
    };
    for (const Screen &screen : screens)
        walk(screen);
}

}  // namespace
