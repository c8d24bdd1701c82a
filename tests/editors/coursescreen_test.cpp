// The course screen driven through its panels: a course built from nothing,
// turns removed and restored by cancelling, weeks shortened, the typed
// turn-part count, the tutors and hours dialogs.
#include "course_uifixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editors/hoursdetail.h"
#include "editors/turneditor.h"
#include "model/properties.h"
#include "model/scheduledunits.h"
#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_skupina.h"
#include "panels/det_dur_screen.h"
#include "panels/room_selector.h"
#include "panels/sel_turn.h"
#include "panels/urnik.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/scheduledialog.h"

using namespace courseui;

namespace {

class CourseScreen : public CourseUiTest {
protected:
    // Finds the part by its execution type id, not by position: type 1 is the lecture part and
    // type 2 the exercises added by addExecutionType. The tests compare the result with nullptr
    // where a part may be missing.
    static CoursePart *storedPart(const Course *c, int type)
    {
        return static_cast<CoursePart *>(GetElementById(&c->courseParts, type));
    }
    // Copies the turn part's group id list into a vector so gtest can compare it as a whole and
    // print it on failure.
    static std::vector<int> groupsOf(const TurnPart *tp)
    {
        return std::vector<int>(tp->groups.items, tp->groups.items + tp->groups.count);
    }
    // The index is the zero-based position in the turn's turnParts list, not a turn part id.
    static TurnPart *turnPartAt(const Turn *turn, int index)
    {
        return static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, index));
    }
    // Two tutors for the turn of the row, through the tutors dialog.
    static void chooseTutors(int row, int howMany)
    {
        // Column 1 of the row, clicked with the last flag set, opens the tutors dialog, as the
        // next assertion checks.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, row, uitest::Button::Left, true), 0);
        ASSERT_TRUE(uitest::panelVisible(addTutorPanel));
        // Each pass takes item 0 of the all-tutors list. The tutors-limit test shows that added
        // tutors leave that list, so every pass adds a different tutor.
        for (int i = 0; i < howMany; ++i) {
            ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_ALL, 0), 0);
            ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_ADD), 0);
        }
        // Confirming must close the dialog. With no tutor chosen it would stay open, as
        // TutorsDialogLimitsAndNeeds shows.
        ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_CONFIRM), 0);
        EXPECT_FALSE(uitest::panelVisible(addTutorPanel));
    }
};

} // namespace

// A second execution type gives the new course two ticked-or-not parts, Lectures (type 1) and
// Exercises (type 2), which are checked after a save and reload.
TEST_F(CourseScreen, ACourseBuiltThroughThePanelsIsStoredSavedAndPlaceable)
{
    addExecutionType(2, "Exercises");
    openCourseList();
    // The lambda runs once the popup stack reaches depth 2, with the course screen above the
    // course list. It is queued before the COURSE_SEL_ADD commit below, which opens the screen
    // modally and returns only after the screen closes.
    whenAtLeastDepth(2, [this] {
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Graphs"), 0);
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_CODE, "GR"), 0);
        // Lectures: 2 hours a week typed, two tutors, two turn parts.
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_DURATION, "2", false), 0);
        // Column 3 of the turn table shows the part's hours as typed.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 3, 1), "2");
        chooseTutors(1, 2);
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 1, 1), "Kranjc, Novak");
        // Column 2 holds the turn-part count, and the COURSE_GROUPNUM control follows it.
        ASSERT_EQ(uitest::editCell(coursePanel, COURSE_TABLE, 2, 1, "2"), 0);
        EXPECT_EQ(ctrlValue(coursePanel, COURSE_GROUPNUM), 2);
        // Groups of both turn parts in the turn editor.
        whenAtLeastDepth(3, [] {
            ASSERT_TRUE(uitest::panelVisible(addGroupPanel));
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_ALL), (std::vector<std::string>{"RI-1", "RI-2"}));
            // Turn part 1 is selected when the editor opens, so RI-1 goes to it.
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_ALL, 0), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_ADD), 0);
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            // After the second turn part is chosen, RI-1 is no longer offered, because it is
            // already used by the first turn part. ADD_ALL therefore gives the second turn part
            // only RI-2, and the reload checks GROUP_1 and GROUP_2 one per turn part.
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_ALL), std::vector<std::string>{"RI-2"});
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_ADD_ALL), 0);
            EXPECT_TRUE(uitest::savePanelPng(addGroupPanel, screenshotPath("turn_editor")));
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_CONFIRM), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        // Column 4 joins the groups of all the turn's parts.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 4, 1), "RI-1, RI-2");

        // Exercises: hours through the week-by-week dialog, one tutor, group RI-1.
        ASSERT_EQ(uitest::toggleCheck(coursePanel, COURSE_EXEC_PART, 1), 0);
        // The hours dialog sets detailDurationPanel to a nonzero handle while open and back to 0
        // when it closes.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DETAIL_DURATION), 0);
        ASSERT_GT(detailDurationPanel, 0);
        int rows = tableRows(detailDurationPanel, DETAIL_DUR_TABLE);
        // At least three weeks are needed so that the copy below can reach a row other than the
        // one copied from.
        ASSERT_GT(rows, 2);
        ASSERT_EQ(uitest::editCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 1, "1+1"), 0);
        // Clicking the cell makes week 1 the source of the copy, and COPY fills it down to the
        // last week.
        ASSERT_EQ(uitest::clickCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 1), 0);
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_COPY), 0);
        EXPECT_EQ(cellText(detailDurationPanel, DETAIL_DUR_TABLE, 1, rows), "1+1");
        EXPECT_TRUE(uitest::savePanelPng(detailDurationPanel, screenshotPath("hours_detail")));
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_CONFIRM), 0);
        EXPECT_EQ(detailDurationPanel, 0);
        // When every week of the part holds the same hours, the duration is shown without a week
        // range. Here it reads "1+1", and the reloaded plan reads the same.
        EXPECT_EQ(ctrlText(coursePanel, COURSE_DURATION), "1+1");
        // Row 1 is now the single turn of the exercises part, because the ticked part is the one
        // the table shows.
        chooseTutors(1, 1);
        whenAtLeastDepth(3, [] {
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_ALL, 0), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_ADD), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_CONFIRM), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        EXPECT_TRUE(uitest::savePanelPng(coursePanel, screenshotPath("course_screen")));
        // Confirming stores the course and closes the screen, which ends the lambda and lets the
        // COURSE_SEL_ADD commit return.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADD), 0);
    // gtest streams the message only when the expectation fails, so front() is read only when the
    // popup log is not empty.
    EXPECT_TRUE(uitest::popupLog().empty()) << popupTexts().front();

    // The fixture starts with two courses, so the new course is the third one, at index 2.
    ASSERT_EQ(courseMap.count, 3);
    const Course *graphs = static_cast<Course *>(GetElementByIndex(&courseMap, 2));
    int graphsId = graphs->id;
    EXPECT_GT(courseListRow(graphsId), 0);
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);

    // Saved and read back, the course is whole.
    char dir[] = "/tmp/quorel-course-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    currentFilePath = std::string(dir) + "/year.xml";
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, 1), 0);
    std::filesystem::remove_all(dir);
    // The course is found again by the id kept before the save, because the reload rebuilds the
    // document.
    graphs = getCourseById(graphsId);
    ASSERT_NE(graphs, nullptr);
    EXPECT_EQ(graphs->name.value_or(""), "Graphs");
    EXPECT_EQ(graphs->code.value_or(""), "GR");
    EXPECT_EQ(std::vector<int>(graphs->branches.items, graphs->branches.items + graphs->branches.count),
              std::vector<int>{BRANCH_1});
    ASSERT_EQ(graphs->courseParts.count, 2);
    const Turn *lectures = turnOf(graphs, 1, 0);
    ASSERT_NE(lectures, nullptr);
    // The order in which the tutors are stored is checked as well as the set of tutors.
    EXPECT_EQ(std::vector<int>(lectures->tutors.items, lectures->tutors.items + lectures->tutors.count),
              (std::vector<int>{TUTOR_2, TUTOR_1}));
    ASSERT_EQ(lectures->turnParts.count, 2);
    EXPECT_EQ(groupsOf(turnPartAt(lectures, 0)), std::vector<int>{GROUP_1});
    EXPECT_EQ(groupsOf(turnPartAt(lectures, 1)), std::vector<int>{GROUP_2});
    const CoursePart *exercises = storedPart(graphs, 2);
    ASSERT_NE(exercises, nullptr);
    EXPECT_EQ(formatDurationText(&exercises->dur_str, exercises->fromWeek, exercises->toWeek), "1+1");

    // A turn part of it can be placed with the lesson dialog.
    const TurnPart *placed = turnPartAt(lectures, 1);
    // The new lesson is appended, so it is read at the old count as its index.
    int before = scheduleEntityCount;
    openScheduleEntityForNew(graphsId, placed->id, ROOM_A, 0, 4, 2);
    // The confirm is queued before runScheduleDialog, which shows the dialog and runs queued
    // actions while it is open.
    whenShown([] { EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0); });
    runScheduleDialog();
    ASSERT_EQ(scheduleEntityCount, before + 1);
    EXPECT_EQ(scheduleEntityArray[before].course_id, graphsId);
    EXPECT_EQ(scheduleEntityArray[before].turn_part_id, placed->id);
}

// The first edit deletes the turn and closes without confirming, and everything must survive that.
// The second edit deletes it and confirms, and only then are its lessons removed. The lesson on
// tp3 belongs to another turn and stays both times.
TEST_F(CourseScreen, ARemovedTurnKeepsItsLessonsUntilTheCourseIsConfirmed)
{
    int a = addLesson(tp1, ROOM_A, 0, 4, 2, 1, 5);
    int b = addLesson(tp2, ROOM_A, 1, 4, 2, 1, 5);
    int other = addLesson(tp3, ROOM_B, 0, 4, 2, 1, 5);
    const std::vector<int> all = {a, b, other};
    int turnId = tp1->turn->id;

    editStored(course->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        // answerNextGeneric(1) answers the next yes/no prompt with the first button (yes) before
        // it appears. Here the prompt asks whether to delete the turn.
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DELETE), 0);
        // The course has a single turn, so the table is empty after the delete.
        EXPECT_EQ(tableRows(coursePanel, COURSE_TABLE), 0);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    EXPECT_EQ(lessonIds(), all);
    EXPECT_NE(GetElementById(&storedPart(course, 1)->turns, turnId), nullptr);

    editStored(course->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DELETE), 0);
        uitest::answerNextGeneric(1);  // delete their lessons from the timetable
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    // Only the lessons of the deleted turn's parts (tp1 and tp2) are gone.
    EXPECT_EQ(lessonIds(), std::vector<int>{other});
    EXPECT_EQ(GetElementById(&storedPart(course, 1)->turns, turnId), nullptr);
    EXPECT_EQ(isDocumentModified(), 1);
    // The turn prompt appears once per edit. The timetable prompt appears only when confirming, so
    // the cancelled edit never asked it.
    std::vector<std::string> expected = {ECO_DELETE_TURN_TEXT, ECO_DELETE_TURN_TEXT, ESC_DELETE_FROM_SCHEDULE};
    EXPECT_EQ(popupTexts(), expected);
}

TEST_F(CourseScreen, ShortenedWeeksClipLessonsOnlyWhenTheAnswerIsYes)
{
    // Lessons in this test span weeks 1-10, 11-14 and 8-12. The last two arguments of addLesson
    // are the first and last week, as the clipped week range checked below shows.
    recountScheduledUnits();
    int inside = addLesson(tp1, ROOM_A, 0, 4, 2, 1, 10);
    int after = addLesson(tp2, ROOM_A, 1, 4, 2, 11, 14);
    int across = addLesson(tp2, ROOM_A, 2, 4, 2, 8, 12);
    const std::vector<int> all = {inside, after, across};

    editStored(course->id, [] {
        // The week list starts at week 1, so index 9 is week 10, which is shorter than the stored
        // last week of 15.
        ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_TO, 9), 0);  // week 10
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 3, 1), "2");
        // Button 2 answers no to the prompt about adjusting lessons. The confirm is then refused
        // and nothing is written.
        uitest::answerNextGeneric(2);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
        EXPECT_TRUE(uitest::panelVisible(coursePanel)) << "answered no: the screen stays";
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    EXPECT_EQ(lessonIds(), all);
    EXPECT_EQ(storedPart(course, 1)->toWeek, 15);

    editStored(course->id, [] {
        ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_TO, 9), 0);
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    // With yes, the lesson wholly after week 10 is removed, the lesson across it is clipped, and
    // the lesson inside is untouched.
    EXPECT_EQ(lessonIds(), (std::vector<int>{inside, across}));
    // After the removal, the array is compacted, so the clipped lesson moves up to index 1, and
    // its weeks 8-12 become 8-10.
    EXPECT_EQ(scheduleEntityArray[1].fromWeek, 8);
    EXPECT_EQ(scheduleEntityArray[1].toWeek, 10);
    EXPECT_EQ(storedPart(course, 1)->toWeek, 10);
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{ESC_ADJUST_SCHEDULES, ESC_ADJUST_SCHEDULES}));
}

TEST_F(CourseScreen, TypedTurnPartCountActsOnTheRowTypedInto)
{
    editStored(course->id, [] {
        // COURSE_ADD appends a second turn, which gets the row below the stored one.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_ADD), 0);
        ASSERT_EQ(tableRows(coursePanel, COURSE_TABLE), 2);
        // Row 1 clicked last, the count typed into row 2.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        ASSERT_EQ(uitest::editCell(coursePanel, COURSE_TABLE, 2, 2, "3"), 0);
        // Row 1 was the last row clicked, but the count lands only on row 2, the row typed into.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 1), "2");
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 2), "3");
        // A count no turn can have is refused and shown as it was.
        ASSERT_EQ(uitest::editCell(coursePanel, COURSE_TABLE, 2, 2, "-4"), 0);
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 2), "3");
        EXPECT_EQ(popupTexts(), std::vector<std::string>{ECO_TURN_PART_COUNT});
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    // Closing without confirming drops the added turn, so the stored part still has one turn.
    EXPECT_EQ(storedPart(course, 1)->turns.count, 1) << "cancelled";
}

TEST_F(CourseScreen, TheTurnEditorCarriesEditedAndNewTurnPartsToAnotherTurn)
{
    // Confirming rebuilds the stored course: keep ids, not records.
    const int movedId = tp2->id;
    editStored(course->id, [this] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_ADD), 0);
        whenAtLeastDepth(2, [] {
            // Turn part 2: its group removed and a custom student number, then moved.
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_SELECTED, 0), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_REMOVE), 0);
            EXPECT_EQ(ctrlValue(addGroupPanel, ADD_GROUP_SEL_GROUPS_NO), 0);
            // Ticking the custom student number shows the field for it, and the number typed stays
            // with this turn part through the move.
            ASSERT_EQ(uitest::setValueByUser(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, 1), 0);
            EXPECT_EQ(ctrlVisible(addGroupPanel, ADD_GROUP_ACT_STUD_NO), 1);
            ASSERT_EQ(uitest::typeText(addGroupPanel, ADD_GROUP_ACT_STUD_NO, "25"), 0);
            // Queued for the turn chooser, which the MOVE_TURNPART commit opens at depth 3. It
            // must be queued before that commit.
            whenAtLeastDepth(3, [] {
                // The new turn has no tutors yet: it is named by its place.
                EXPECT_EQ(listLabels(selTurnPanel, SEL_TURN_TURNS), std::vector<std::string>{"turn 2"});
                ASSERT_EQ(uitest::chooseItem(selTurnPanel, SEL_TURN_TURNS, 0), 0);
                EXPECT_TRUE(uitest::savePanelPng(selTurnPanel, screenshotPath("turn_chooser")));
                ASSERT_EQ(uitest::commit(selTurnPanel, SEL_TURN_CHOOSE), 0);
            });
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_MOVE_TURNPART), 0);
            // The moved part has left this turn, so only the first turn part remains in the list.
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), std::vector<std::string>{"1."});
            // A turn part added now, then moved.
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_ADD_TURNPART), 0);
            // The part just added is at index 1 after the earlier move, and it is moved the same
            // way.
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            whenAtLeastDepth(3, [] {
                ASSERT_EQ(uitest::chooseItem(selTurnPanel, SEL_TURN_TURNS, 0), 0);
                ASSERT_EQ(uitest::commit(selTurnPanel, SEL_TURN_CHOOSE), 0);
            });
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_MOVE_TURNPART), 0);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_CONFIRM), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        // The first turn keeps one part. The new turn started with one part and gained two, so it
        // shows 3.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 1), "1");
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 2), "3");
        // Answers yes to the prompt about turn parts without groups, so the confirm goes through.
        uitest::answerNextGeneric(1);  // turn parts without groups: go on
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
        (void)this;
    });
    const Turn *second = turnOf(course, 1, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->turnParts.count, 3);
    // The edited part comes after the new turn's own first part and keeps its id through the
    // rebuild.
    const TurnPart *moved = turnPartAt(second, 1);
    EXPECT_EQ(moved->id, movedId);
    EXPECT_TRUE(groupsOf(moved).empty());
    EXPECT_EQ(moved->use_cust_stud_num, 1);
    EXPECT_EQ(moved->actual_students, 25);
    // The part added in the editor was given a new id, larger than any id that existed before.
    EXPECT_GT(turnPartAt(second, 2)->id, movedId);
    EXPECT_EQ(turnOf(course, 1, 0)->turnParts.count, 1);
}

TEST_F(CourseScreen, TutorsDialogLimitsAndNeeds)
{
    // Five more tutors, with ids 3 to 7, give the dialog enough to reach its limit.
    for (int id = 3; id <= 7; ++id)
        addTutor(id, ("Tutor" + std::to_string(id)).c_str(), "X");
    editStored(course->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1, uitest::Button::Left, true), 0);
        // The stored turn already has one tutor, so five adds make six selected.
        EXPECT_EQ(listLabels(addTutorPanel, ADD_TUTOR_SELECTED), std::vector<std::string>{"Novak Ana"});
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_ALL, 0), 0);
            ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_ADD), 0);
        }
        EXPECT_EQ(listLabels(addTutorPanel, ADD_TUTOR_SELECTED).size(), 6u);
        ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_ALL, 0), 0);
        // A seventh add is refused with ATU_TOO_MANY_TUTORS, and the selection stays at six.
        ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_ADD), 0);
        EXPECT_EQ(listLabels(addTutorPanel, ADD_TUTOR_SELECTED).size(), 6u);
        EXPECT_EQ(popupTexts(), std::vector<std::string>{ATU_TOO_MANY_TUTORS});
        EXPECT_TRUE(uitest::savePanelPng(addTutorPanel, screenshotPath("turn_tutors")));
        // Item 0 of the selected list is removed six times, which empties it.
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(uitest::chooseItem(addTutorPanel, ADD_TUTOR_SELECTED, 0), 0);
            ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_REMOVE), 0);
        }
        // Confirming with no tutor shows ECO_TUTOR_NEEDED and keeps the dialog open, so QUIT is
        // the way out.
        ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_CONFIRM), 0);
        EXPECT_TRUE(uitest::panelVisible(addTutorPanel)) << "no tutor: the dialog stays";
        EXPECT_EQ(popupTexts().back(), ECO_TUTOR_NEEDED);
        ASSERT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_QUIT), 0);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    // Leaving through QUIT and then closing keeps the stored single tutor.
    EXPECT_EQ(turnOf(course, 1, 0)->tutors.count, 1);
}

TEST_F(CourseScreen, HoursDetailCopyNeedsAStepOfOneOrMoreAndCancelKeepsThePlan)
{
    editStored(course->id, [] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DETAIL_DURATION), 0);
        // One row per week of the part, which runs to week 15. Rows are labelled by week number,
        // as row 11 shows.
        ASSERT_EQ(tableRows(detailDurationPanel, DETAIL_DUR_TABLE), 15);
        std::string label;
        GetTableRowAttribute(detailDurationPanel, DETAIL_DUR_TABLE, 11, ATTR_LABEL_TEXT, label);
        EXPECT_EQ(label, "11");
        // The stored plan "1-10:2" gives 2 hours in weeks 1-10 and 0 from week 11 on.
        EXPECT_EQ(cellText(detailDurationPanel, DETAIL_DUR_TABLE, 1, 10), "2");
        EXPECT_EQ(cellText(detailDurationPanel, DETAIL_DUR_TABLE, 1, 11), "0");
        // The step cannot be made 0, by typing or by the program.
        uitest::typeText(detailDurationPanel, DETAIL_DUR_STEP, "0");
        EXPECT_GE(ctrlValue(detailDurationPanel, DETAIL_DUR_STEP), 1);
        // Setting 0 from code is raised to at least 1 as well, so copying always moves forward by
        // one row or more.
        SetCtrlVal(detailDurationPanel, DETAIL_DUR_STEP, 0);
        EXPECT_GE(ctrlValue(detailDurationPanel, DETAIL_DUR_STEP), 1);
        ASSERT_EQ(uitest::clickCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 1), 0);
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_COPY), 0);
        // Copying week 1 fills down to week 15, which shows that the copy reaches past the weeks
        // that held hours.
        EXPECT_EQ(cellText(detailDurationPanel, DETAIL_DUR_TABLE, 1, 15), "2");
        // Cancel discards the copied weeks: the course screen and the stored plan still read
        // "1-10:2".
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_CANCEL), 0);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_DURATION), "1-10:2");
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    EXPECT_EQ(formatDurStr(&storedPart(course, 1)->dur_str), "1-10:2");
}

TEST_F(CourseScreen, HoursDetailSendsBackAWeekThatHoldsNoHours)
{
    editStored(course->id, [] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DETAIL_DURATION), 0);
        // A range typed into a single week's cell is not a number of hours for that week.
        ASSERT_EQ(uitest::editCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 4, "1-5:2"), 0);
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_CONFIRM), 0);
        // The confirm is refused with DET_WRONG_HOURS for week 4. The dialog stays open and makes
        // the bad row active for the correction.
        EXPECT_GT(detailDurationPanel, 0) << "the dialog stays for the correction";
        Point active{0, 0};
        GetActiveTableCell(detailDurationPanel, DETAIL_DUR_TABLE, active);
        EXPECT_EQ(active.y, 4);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_DURATION), "1-10:2");

        // With 3 hours in week 4, the plan is weeks 1-3 at 2, week 4 at 3 and weeks 5-10 at 2. The
        // runs are written as range:hours joined by commas, giving "1-3:2,4:3,5-10:2".
        ASSERT_EQ(uitest::editCell(detailDurationPanel, DETAIL_DUR_TABLE, 1, 4, "3"), 0);
        ASSERT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_CONFIRM), 0);
        EXPECT_EQ(detailDurationPanel, 0);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_DURATION), "1-3:2,4:3,5-10:2");
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    // The message is formatted with the week number, 4, of the refused cell.
    EXPECT_EQ(popupTexts(), std::vector<std::string>{formatMessage(DET_WRONG_HOURS, 4)});
    EXPECT_EQ(formatDurStr(&storedPart(course, 1)->dur_str), "1-10:2") << "closed without OK";
}

TEST_F(CourseScreen, HoursThatCannotBeReadAreNotDroppedOnOk)
{
    editStored(course->id, [] {
        // Read as far as "1-5:2"; the rest never reaches the plan.
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_DURATION, "1-5:2; 6-10:4"), 0);
        // The confirm is refused with ECO_WRONG_HOURS_TEXT rather than storing only the part that
        // could be read.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
        EXPECT_TRUE(uitest::panelVisible(coursePanel)) << "the screen stays for the correction";
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_DURATION, "1-5:2,6-10:4"), 0);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    EXPECT_EQ(popupTexts(), std::vector<std::string>{ECO_WRONG_HOURS_TEXT});
    // The comma form is read whole and stored as typed.
    EXPECT_EQ(formatDurStr(&storedPart(course, 1)->dur_str), "1-5:2,6-10:4");
}

TEST_F(CourseScreen, PartsAndCourseTypeOnANewCourse)
{
    addExecutionType(2, "Exercises");
    openCourseList();
    whenAtLeastDepth(2, [] {
        // Both execution types are listed, and the first, Lectures, starts ticked on a new course.
        EXPECT_EQ(listLabels(coursePanel, COURSE_EXEC_PART), (std::vector<std::string>{"Lectures", "Exercises"}));
        int checked = -1;
        IsListItemChecked(coursePanel, COURSE_EXEC_PART, 0, checked);
        EXPECT_EQ(checked, 1);
        // Modular: one number of hours, shown whole.
        ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_TYPE, 1), 0);
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_HOURS), 1);
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_DURATION), 0);
        EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_DETAIL_DURATION), 1);
        int display = -1;
        GetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, display);
        EXPECT_EQ(display, 1);
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_HOURS, "30", false), 0);
        // The total typed into COURSE_HOURS shows in column 3 of the turn table.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 3, 1), "30");
        // Back to index 0, the semester type: the weekly duration and its dialog return.
        ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_TYPE, 0), 0);
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_DURATION), 1);
        EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_DETAIL_DURATION), 0);

        // Unticking a part asks; no keeps it ticked, yes removes it.
        uitest::answerNextGeneric(2);
        ASSERT_EQ(uitest::toggleCheck(coursePanel, COURSE_EXEC_PART, 0), 0);
        IsListItemChecked(coursePanel, COURSE_EXEC_PART, 0, checked);
        EXPECT_EQ(checked, 1);
        EXPECT_NE(getEditedCoursePart(1), nullptr);
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::toggleCheck(coursePanel, COURSE_EXEC_PART, 0), 0);
        // With yes, the part is removed. Nothing is left to add turns to, so COURSE_ADD and the
        // table are dimmed.
        EXPECT_EQ(getEditedCoursePart(1), nullptr);
        EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_ADD), 1);
        EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_TABLE), 1);
        EXPECT_EQ(popupTexts(), (std::vector<std::string>{ECO_DELETE_COURSE_PART_TEXT, ECO_DELETE_COURSE_PART_TEXT}));
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    // Closing discarded the new course, so the course list still holds the fixture's two courses.
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADD), 0);
    EXPECT_EQ(courseMap.count, 2);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseScreen, WithoutExecutionTypesOrBranchANewCourseStartsEmpty)
{
    // With no execution types, and branch 0 in the course filter, the new course has no parts and
    // no branches to list.
    clearPropertyList(&executionTypes);
    courseSelectionFilter.branchId = 0;
    newCourse();
    EXPECT_TRUE(listLabels(coursePanel, COURSE_EXEC_PART).empty());
    EXPECT_TRUE(listLabels(coursePanel, COURSE_BRANCHES).empty());
    // Every control that needs a part or a branch is dimmed. SCOPED_TRACE names the control when
    // one is not.
    for (int control : {COURSE_FROM, COURSE_TO, COURSE_TABLE, COURSE_ADD, COURSE_DELETE, COURSE_INSERT,
                        COURSE_PREREQUISITES, COURSE_DETAIL_DURATION, COURSE_HRS_DISP_TYPE}) {
        SCOPED_TRACE(control);
        EXPECT_EQ(ctrlDimmed(coursePanel, control), 1);
    }
    // The close is queued before runCourseScreen, which shows the screen newCourse prepared and
    // returns when it closes.
    whenAtLeastDepth(1, [] { EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0); });
    runCourseScreen();
    // Closing a new course without confirming adds nothing.
    EXPECT_EQ(courseMap.count, 2);
}

TEST_F(CourseScreen, TurnEditorRenamesCountsAndDeletesTurnParts)
{
    editStored(course->id, [] {
        whenAtLeastDepth(2, [] {
            // Unnamed turn parts are listed by position. The first cannot move up.
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), (std::vector<std::string>{"1.", "2."}));
            EXPECT_EQ(ctrlDimmed(addGroupPanel, ADD_GROUP_TURNPART_UP), 1);
            // The layer's hooks double-click tables only: the list's double
            // click is delivered as the layer would deliver it.
            auto doubleClickTurnPart = [] {
                SelectTurnPartCallback(addGroupPanel, ADD_GROUP_TURN_PARTS, EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
            };
            // Answers the rename prompt with button 1 and the text "Evening". The double click
            // renames turn part 1, which is selected.
            uitest::answerNextGeneric(1, "Evening");
            doubleClickTurnPart();
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), (std::vector<std::string>{"Evening", "2."}));
            // The prompt offers the name it has; Cancel keeps it, and an
            // empty answer clears it, so the group names show again.
            uitest::answerNextGeneric(2, "Morning");
            doubleClickTurnPart();
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), (std::vector<std::string>{"Evening", "2."}));
            // An empty name clears the turn part's name, and the list shows the positional label
            // again.
            uitest::answerNextGeneric(1, "");
            doubleClickTurnPart();
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), (std::vector<std::string>{"1.", "2."}));
            EXPECT_TRUE(uitest::savePanelPng(addGroupPanel, screenshotPath("turn_editor_name_cleared")));
            uitest::answerNextGeneric(1, "Evening");
            doubleClickTurnPart();

            // Unticking the custom student number hides the field but keeps the 25, which shows
            // again when it is ticked once more.
            ASSERT_EQ(uitest::setValueByUser(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, 1), 0);
            ASSERT_EQ(uitest::typeText(addGroupPanel, ADD_GROUP_ACT_STUD_NO, "25"), 0);
            ASSERT_EQ(uitest::setValueByUser(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, 0), 0);
            EXPECT_EQ(ctrlVisible(addGroupPanel, ADD_GROUP_ACT_STUD_NO), 0);
            ASSERT_EQ(uitest::setValueByUser(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, 1), 0);
            EXPECT_EQ(ctrlValue(addGroupPanel, ADD_GROUP_ACT_STUD_NO), 25);

            // Deleting the last turn part chooses the new last; deleting the
            // only one leaves nothing to edit.
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            // On the last turn part, down is dimmed and up is enabled.
            EXPECT_EQ(ctrlDimmed(addGroupPanel, ADD_GROUP_TURNPART_DOWN), 1);
            EXPECT_EQ(ctrlDimmed(addGroupPanel, ADD_GROUP_TURNPART_UP), 0);
            // Deleting the last part selects the one now last, "Evening", so the second delete
            // removes it too.
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_DEL_TURNPART), 0);
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), std::vector<std::string>{"Evening"});
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_DEL_TURNPART), 0);
            EXPECT_TRUE(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS).empty());
            // With no turn part left, the group lists, move and delete are dimmed.
            for (int control : {ADD_GROUP_ALL, ADD_GROUP_SELECTED, ADD_GROUP_MOVE_TURNPART, ADD_GROUP_DEL_TURNPART})
                EXPECT_EQ(ctrlDimmed(addGroupPanel, control), 1);
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_QUIT), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        // QUIT leaves the turn editor without confirming, so no deletion is recorded and the row
        // still counts two parts.
        EXPECT_EQ(deletedTurnPartIds.count, 0) << "the editor was left without confirming";
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 1), "2");
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    EXPECT_EQ(turnOf(course, 1, 0)->turnParts.count, 2);
}

namespace {
// Set by recordGroupDetails to the turn the group-details opener was called with. Each test that
// uses it resets it to nullptr first.
Turn *detailsAskedFor = nullptr;
// Stands in for the group-details opener through setGroupDetailsOpener. Only the turn is recorded,
// and both int arguments are ignored.
void recordGroupDetails(Turn *turn, int, int)
{
    detailsAskedFor = turn;
}
} // namespace

TEST_F(CourseScreen, RoomAndGroupDetailsFromTheTurnTable)
{
    detailsAskedFor = nullptr;
    // From here on, the recorder receives group-details requests, until it is cleared after the
    // screen closes.
    setGroupDetailsOpener(recordGroupDetails);
    editStored(course->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1, uitest::Button::Right), 0);
        // A right click on column 1 opens no group details.
        EXPECT_EQ(detailsAskedFor, nullptr);
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Right), 0);
        // A right click on column 4 passes the turn of row 1 of the selected part and records
        // column 4 as the selected cell.
        EXPECT_EQ(detailsAskedFor, getTurnOfRow(getSelectedCoursePart(), 1));
        EXPECT_EQ(selectedTurnCell.x, 4);
        // Queued for the room selector, which the column-5 click below opens at depth 2.
        whenAtLeastDepth(2, [] {
            int panel = uitest::topPopup();
            ASSERT_EQ(uitest::chooseItem(panel, RM_SLCTR_ROOMS, 2), 0);  // under the no-room entry
            ASSERT_EQ(uitest::commit(panel, RM_SLCTR_SELECT), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 5, 1, uitest::Button::Left, true), 0);
        // Column 5 shows the room chosen.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 5, 1), "P2");
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    setGroupDetailsOpener(nullptr);
    // The screen was closed without confirming, so the stored turn still has no room.
    EXPECT_EQ(turnOf(course, 1, 0)->room_id, 0) << "cancelled";
}

TEST_F(CourseScreen, AStoredModularCourseShowsItsHoursWhole)
{
    // The stored course is made modular with a plan of 30 total hours before the screen opens.
    course->type = MODULAR_COURSE;
    CoursePart *part = storedPart(course, 1);
    // The old plan is freed before the new one is parsed into the same field.
    freeDurationDetail(&part->dur_str);
    parseDurStr(&part->dur_str, "0:30");
    // The display is set to by weeks first, to show that opening a modular course forces the total
    // display and dims the choice.
    SetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, 0);
    editStored(course->id, [] {
        int display = -1;
        GetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, display);
        EXPECT_EQ(display, 1);
        EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_HRS_DISP_TYPE), 1);
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_HOURS), 1);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_HOURS), "30");
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 3, 1), "30");
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
}

// A planner opens one course after another from the course list: a modular
// course shows its hours whole, and the semester course opened next shows
// them as the planner chose for semester courses, not as the modular one
// left the screen. Each row opens the course of a list row and may choose a
// display; the hours of the turn (column 3) and the display shown follow.
TEST_F(CourseScreen, AModularCourseLeavesTheNextSemesterCourseItsHoursAsChosen)
{
    // Databases, row 2, becomes a modular course of 30 hours. Its branch is set to BRANCH_1 so
    // that, with the filter below, the course list shows both courses.
    course2->type = MODULAR_COURSE;  // "Databases": 30 hours, whole
    freeDurationDetail(&storedPart(course2, 1)->dur_str);
    parseDurStr(&storedPart(course2, 1)->dur_str, "0:30");
    course2->branches.items[0] = BRANCH_1;
    courseSelectionFilter = {scheduleui::PROGRAM_1, 1, 0, -1, -1, -1};
    // Row numbers in the course list, indexes of the display list, and NONE for a case where the
    // planner makes no choice.
    enum { ALGORITHMS = 1, DATABASES = 2, BY_WEEKS = 0, TOTAL = 1, NONE = -1 };
    struct Case {
        const char *step;
        int row;
        int typeSwitch;  // 1: semester -> modular -> semester on the open screen
        int choose;      // display the planner chooses, or NONE
        int shown;
        // Expected column 3 text. It is left unchecked where the type switch rewrote the plan.
        const char *hours;  // column 3; nullptr where the switch rewrote the plan
    };
    const Case cases[] = {
        {"modular first", DATABASES, 0, NONE, TOTAL, "30"},
        {"then semester", ALGORITHMS, 0, NONE, BY_WEEKS, "1-10:4"},
        {"the planner chooses the total", ALGORITHMS, 0, TOTAL, TOTAL, "20"},
        {"modular again", DATABASES, 0, NONE, TOTAL, "30"},
        {"semester keeps the planner's total", ALGORITHMS, 0, NONE, TOTAL, "20"},
        {"the planner chooses by weeks", ALGORITHMS, 0, BY_WEEKS, BY_WEEKS, "1-10:4"},
        {"modular and back on one screen", ALGORITHMS, 1, NONE, BY_WEEKS, nullptr},
        {"modular once more", DATABASES, 0, NONE, TOTAL, "30"},
        {"semester by weeks", ALGORITHMS, 0, NONE, BY_WEEKS, "1-10:4"},
    };
    auto displayShown = [] {
        int index = -1;
        GetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, index);
        return index;
    };
    openCourseList();
    ASSERT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        // Queued before each COURSE_SEL_EDIT commit, which opens the course of the row and runs
        // this lambda inside it.
        whenAtLeastDepth(2, [&c, displayShown] {
            if (c.typeSwitch) {
                ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_TYPE, 1), 0);
                // While the course is modular, the display is forced to the total. After the
                // switch back, the case expects by weeks again.
                EXPECT_EQ(displayShown(), TOTAL);
                ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_TYPE, 0), 0);
            }
            if (c.choose != NONE) {
                ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_HRS_DISP_TYPE, c.choose), 0);
            }
            EXPECT_EQ(displayShown(), c.shown);
            // The display choice is dimmed only for the modular course.
            EXPECT_EQ(ctrlDimmed(coursePanel, COURSE_HRS_DISP_TYPE), c.row == DATABASES ? 1 : 0);
            if (c.hours) {
                EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 3, 1), c.hours);
            }
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
        });
        ASSERT_EQ(uitest::clickCell(courseSelPanel, COURSE_SEL_TABLE, 1, c.row), 0);
        ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_EDIT), 0);
        // Each case closes the screen, so only the course list is left on the popup stack before
        // the next row opens.
        EXPECT_EQ(uitest::popupDepth(), 1) << "the course screen closed";
    }
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
    // The type switch was closed without confirming, so the stored Algorithms course is still a
    // semester course.
    EXPECT_EQ(course->type, SEMESTER_COURSE) << "closed without applying";
}

TEST_F(CourseScreen, AMoveToABusyTutorAsksAndNoKeepsTheChooserOpen)
{
    // Turn part 2 teaches on Tuesday, units 4 and 5; the other turn's tutor
    // (Kranjc) is blocked then.
    addLesson(tp2, ROOM_A, 1, 4, 2, 3, 10);
    // The grid marks day 1, unit 4 for the reservation added to the tutor at index 1 of
    // tutorArray.
    WeekGrid grid;
    grid.codes[1][4] = 1;
    ASSERT_EQ(insertPeriodGrid(&tutorArray[1].reservations, 5, 6, &grid), 0);
    const Turn *original = tp2->turn;
    // A second turn of the same part, whose only tutor is TUTOR_2, is the only target the chooser
    // offers.
    Turn *other = allocTurn(getNextTurnId(), original->coursePart);
    ASSERT_EQ(AddElement(&other->coursePart->turns, other->id, other), 0);
    AddToIntList(&other->tutors, TUTOR_2);
    editStored(course->id, [] {
        whenAtLeastDepth(2, [] {
            ASSERT_EQ(uitest::chooseItem(addGroupPanel, ADD_GROUP_TURN_PARTS, 1), 0);
            whenAtLeastDepth(3, [] {
                ASSERT_EQ(uitest::chooseItem(selTurnPanel, SEL_TURN_TURNS, 0), 0);
                // The move asks about the busy tutor with ESC_TUTOR_ALLOCATED. Answering no keeps
                // the chooser open for another choice.
                uitest::answerNextGeneric(2);
                ASSERT_EQ(uitest::commit(selTurnPanel, SEL_TURN_CHOOSE), 0);
                EXPECT_TRUE(uitest::panelVisible(selTurnPanel)) << "answered no: still choosing";
                // Yes accepts the same turn and closes the chooser.
                uitest::answerNextGeneric(1);
                ASSERT_EQ(uitest::commit(selTurnPanel, SEL_TURN_CHOOSE), 0);
            });
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_MOVE_TURNPART), 0);
            // The part is moved within the editor, which leaves one part in the list.
            EXPECT_EQ(listLabels(addGroupPanel, ADD_GROUP_TURN_PARTS), std::vector<std::string>{"1."});
            ASSERT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_QUIT), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        // QUIT left the editor unconfirmed, so the row still counts two parts.
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 2, 1), "2") << "the editor was left: nothing moved";
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    // The busy-tutor prompt appears once per attempt: once for the no and once for the yes.
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{ESC_TUTOR_ALLOCATED, ESC_TUTOR_ALLOCATED}));
}
