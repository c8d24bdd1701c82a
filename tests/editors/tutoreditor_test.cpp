// The tutor list and editor on the sample year, driven through the real
// panels: adding with blocked and wanted periods, notes and a default room,
// the checks, deleting, the capacity, and the week controls.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/blockedperiods.h"
#include "editors/tutoreditor.h"
#include "editorwindow_fixture.h"
#include "engine/courseedit.h"
#include "model/datamodel.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izvajalec.h"
#include "panels/urnik.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/popupdepth.h"
#include "ui/resources.h"
#include "ui/scheduledialog.h"
#include "ui/uifixture.h"
#include "ui/weektable.h"

namespace {

class TutorEditor : public EditorWindowTest {
protected:
    // The tutor list opens from the Edit menu; all the helpers below go through it.
    void openList() { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0); }
    // Add on the list has to open the tutor panel for a new tutor before any typing.
    void addNew()
    {
        openList();
        ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_ADD), 0);
        ASSERT_TRUE(uitest::panelVisible(tutorPanel));
    }
    // Opens the tutor with the id from the list.
    void openTutorFromList(int id)
    {
        // The ring holds tutor ids as values, so the id is first turned into its index; a negative
        // result means the id is not in the list.
        openList();
        int index = -1;
        ASSERT_GE(GetIndexFromValue(tutorSelPanel, TUTOR_SEL_RING, index, id), 0);
        ASSERT_EQ(uitest::chooseItem(tutorSelPanel, TUTOR_SEL_RING, index), 0);
        ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_EDIT), 0);
        ASSERT_TRUE(uitest::panelVisible(tutorPanel));
    }
    static void type(int control, const std::string &text)
    {
        ASSERT_EQ(uitest::typeText(tutorPanel, control, text, false), 0);
    }
    // The slider is moved as a user would move it, so its callback runs and the table shows the
    // chosen week.
    static void toWeek(int week) { ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_WEEKSLIDE, week), 0); }
    static int shownWeek()
    {
        int week = 0;
        GetCtrlVal(tutorPanel, TUTOR_WEEKSLIDE, week);
        return week;
    }
    // The table is counted from 1, with days as columns and units as rows, so day 1, unit 2 is
    // read from column 2, row 3.
    static int cellColour(int day, int unit)
    {
        int colour = -1;
        GetTableCellAttribute(tutorPanel, TUTOR_TABLE, MakePoint(day + 1, unit + 1), ATTR_TEXT_BGCOLOR, colour);
        return colour;
    }
    // A ctrl-click after a ctrl-click paints the rectangle between the two cells, as the blocked
    // Tuesday to Wednesday test shows.
    static void click(int day, int unit, int modifiers = 0)
    {
        ASSERT_EQ(uitest::clickCell(tutorPanel, TUTOR_TABLE, day + 1, unit + 1, uitest::Button::Left, false,
                                    modifiers),
                  0);
    }
};

// The cells of week grid `grid` holding `code`, as (day, unit) pairs.
std::vector<std::pair<int, int>> cellsWith(const WeekGrid *grid, int code)
{
    // Cells are collected day by day and, within a day, unit by unit, so expected lists have to be
    // written in that order; a null grid gives an empty list.
    std::vector<std::pair<int, int>> cells;
    for (int d = 0; d < GRID_DAYS; d++)
        for (int u = 0; u < GRID_UNITS; u++)
            if (grid && grid->codes[d][u] == code)
                cells.emplace_back(d, u);
    return cells;
}

}  // namespace

TEST_F(TutorEditor, ANewTutorWithPeriodsAndARoomSurvivesSavingAndTheLessonDialogSeesTheBlock)
{
    const int before = tutorCount;
    // The id is read before the add, because the new tutor gets this id.
    const int newId = getNextTutorId();
    addNew();
    EXPECT_EQ(uitest::panelVisible(tutorPanel), true);
    // Add Next is shown only for a new tutor; the test that edits an existing tutor finds it
    // hidden.
    int addNextVisible = 0;
    GetCtrlAttribute(tutorPanel, TUTOR_ADD_NEXT, ATTR_VISIBLE, addNextVisible);
    EXPECT_EQ(addNextVisible, 1);

    type(TUTOR_SURNAME, "Zupan");
    type(TUTOR_NAME, "Eva");
    int roomIndex = -1;
    // Room ids are the ring's values, so room 3 is looked up by value rather than used as an
    // index.
    ASSERT_GE(GetIndexFromValue(tutorPanel, TUTOR_DEFAULT_ROOM, roomIndex, 3), 0);
    ASSERT_EQ(uitest::chooseItem(tutorPanel, TUTOR_DEFAULT_ROOM, roomIndex), 0);

    // Week 5: a blocked rectangle Tuesday-Wednesday, units 2-4, by a click
    // and a ctrl-click; a wanted period on Friday; a note on Monday.
    toWeek(5);
    // Two ctrl-clicks block days 1 to 2 over units 2 to 4, which is six cells, as checked after
    // reloading.
    click(1, 2, MOD_CTRL);
    click(2, 4, MOD_CTRL);
    // Item 1 of the block type makes the next plain click paint a wanted period instead of a
    // blocked one.
    ASSERT_EQ(uitest::chooseItem(tutorPanel, TUTOR_BLOCKTYPE, 1), 0);
    click(4, 10);
    EXPECT_EQ(cellColour(1, 2), blockedColor);
    EXPECT_EQ(cellColour(4, 10), wantedColor);
    // In notes mode, cell (1,1) of the table is day 0, unit 0, which is read back from
    // notes[0][0].
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 1), 0);
    ASSERT_EQ(uitest::editCell(tutorPanel, TUTOR_TABLE, 1, 1, "faculty board"), 0);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 0), 0);
    // Week 5 onto the whole year.
    ASSERT_EQ(uitest::chooseItem(tutorPanel, TUTOR_BLK_DIST_TYPE, BLOCK_DIST_WHOLE_YEAR), 0);
    // Distributing copies the shown week, week 5, over the whole year, so the document stores one
    // range from week 1 to 52.
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DISTRIBUTE), 0);
    uitest::savePanelPng(tutorPanel, mainWindowScreenshot("tutor_editor_new_tutor"));

    // OK stores the tutor and hides the panel, and shows no message because both names were given.
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    EXPECT_FALSE(uitest::panelVisible(tutorPanel));
    EXPECT_TRUE(messagesShown().empty());
    ASSERT_EQ(tutorCount, before + 1);
    EXPECT_EQ(isDocumentModified(), 1);
    int shown = 0;
    // The workspace switches to the newly stored tutor.
    GetCtrlVal(workspacePanel, WORKSPACE_TUTOR, shown);
    EXPECT_EQ(shown, newId);
    closeAll();

    // The document is saved and read back, so all the checks below see what the file kept.
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, 1), 0);
    const Tutor *tutor = getTutorById(newId);
    ASSERT_NE(tutor, nullptr);
    EXPECT_STREQ(tutor->surname, "Zupan");
    EXPECT_STREQ(tutor->name, "Eva");
    EXPECT_FALSE(tutor->code.has_value());
    EXPECT_FALSE(tutor->password.has_value());
    EXPECT_EQ(tutor->default_room, 3);
    ASSERT_EQ(tutor->reservations.count, 1);
    EXPECT_EQ(tutor->reservations.items[0].fromWeek, 1);
    EXPECT_EQ(tutor->reservations.items[0].toWeek, 52);
    // Week 30 lies inside the copied range, so it has to hold the same cells that were painted in
    // week 5.
    const WeekGrid *grid = getWeekGridForWeek(&tutor->reservations, 30);
    EXPECT_EQ(cellsWith(grid, GRID_BLOCKED),
              (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}));
    EXPECT_EQ(cellsWith(grid, GRID_WANTED), (std::vector<std::pair<int, int>>{{4, 10}}));
    ASSERT_EQ(tutor->comments.count, 1);
    EXPECT_EQ(tutor->comments.items[0].grid.notes[0][0], GridNote("faculty board"));

    // The tutor takes over a turn; a lesson of it on Wednesday, unit 3, is
    // questioned by the lesson dialog.
    Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, 0));
    ASSERT_NE(course, nullptr);
    CoursePart *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, 0));
    Turn *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, 0));
    TurnPart *turnPart = static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, 0));
    ClearIntList(&turn->tutors);
    AddToIntList(&turn->tutors, newId);
    // The lesson list is emptied, so a count above 0 after the dialog could only come from storing
    // the new lesson.
    scheduleEntityCount = 0;
    uitest::clearPopupLog();
    openScheduleEntityForNew(course->id, turnPart->id, 3, 2, 3, 2);
    // The dialog's steps are queued for when it appears: answer 2 turns down the blocked-period
    // question, then OK and Quit are pressed.
    whenShown([] {
        uitest::answerNextGeneric(2);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // Declining the question means the lesson is not stored.
    EXPECT_EQ(scheduleEntityCount, 0);
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog().back().text, ESC_TUTOR_BLOCKED);
}

TEST_F(TutorEditor, NamesAreRequiredAndEmptyCodesAreStoredAsNone)
{
    const int before = tutorCount;
    addNew();
    struct Case {
        const char *surname;
        const char *name;
        // A pointer to the message text that one refused OK is expected to show.
        const std::string *message;
    } cases[] = {
        {"", "", &ETU_NO_SURNAME},
        {"  ", "Ana", &ETU_NO_SURNAME},
        {"Novak", "", &ETU_NO_NAME},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.surname) + "/" + c.name);
        uitest::clearPopupLog();
        // The fields are set directly, without typing, and only OK checks them; a surname of
        // spaces counts as missing.
        SetCtrlVal(tutorPanel, TUTOR_SURNAME, c.surname);
        SetCtrlVal(tutorPanel, TUTOR_NAME, c.name);
        // A refused OK shows exactly one error, keeps the panel and the typed text, and stores
        // nothing.
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
        EXPECT_EQ(messagesShown(), std::vector<std::string>{ERROR_TITLE + ": " + *c.message});
        EXPECT_TRUE(uitest::panelVisible(tutorPanel));
        EXPECT_EQ(tutorCount, before);
        std::string kept;
        GetCtrlVal(tutorPanel, TUTOR_SURNAME, kept);
        EXPECT_EQ(kept, c.surname);
    }
    // Refused attempts do not mark the document as changed.
    EXPECT_EQ(isDocumentModified(), 0);

    // A code typed and wiped again is no code.
    type(TUTOR_SURNAME, "Novak");
    type(TUTOR_NAME, "Ana");
    // The code is typed and then cleared, so the stored tutor has no code at all, not an empty
    // one.
    type(TUTOR_CODE, "X1");
    SetCtrlVal(tutorPanel, TUTOR_CODE, "");
    type(TUTOR_PASSWORD, "s3cret");
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    ASSERT_EQ(tutorCount, before + 1);
    // The new tutor is appended, so it sits at the old count.
    EXPECT_FALSE(tutorArray[before].code.has_value());
    EXPECT_EQ(tutorArray[before].password, HeapText("s3cret"));
    closeAll();
}

TEST_F(TutorEditor, AddNextStoresARunOfTutorsAndCancelKeepsTheTutorAsItWas)
{
    const int before = tutorCount;
    const int firstId = getNextTutorId();
    addNew();
    // Add Next stores the form and clears it for the next tutor, so ids follow each other from
    // firstId.
    for (int i = 0; i < 3; i++) {
        type(TUTOR_SURNAME, "Run" + std::to_string(i));
        type(TUTOR_NAME, "Tutor");
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_ADD_NEXT), 0);
    }
    ASSERT_EQ(tutorCount, before + 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(tutorArray[before + i].id, firstId + i);
    EXPECT_TRUE(uitest::panelVisible(tutorPanel));
    std::string surname;
    GetCtrlVal(tutorPanel, TUTOR_SURNAME, surname);
    EXPECT_EQ(surname, "");
    // The cleared form already holds the id the next tutor would get.
    EXPECT_EQ(editedTutor.id, firstId + 3);
    // Quit on the empty fourth form stores nothing more.
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_QUIT), 0);
    EXPECT_EQ(tutorCount, before + 3);
    closeAll();

    // Changes closed with Cancel leave the stored tutor alone.
    setDocumentModified(0);
    openTutorFromList(firstId);
    int addNextVisible = 1;
    GetCtrlAttribute(tutorPanel, TUTOR_ADD_NEXT, ATTR_VISIBLE, addNextVisible);
    EXPECT_EQ(addNextVisible, 0);
    type(TUTOR_SURNAME, "Changed");
    // A painted cell checks that Quit also drops changes to the block grid, not only to the text
    // fields.
    click(0, 0);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_QUIT), 0);
    EXPECT_STREQ(getTutorById(firstId)->surname, "Run0");
    EXPECT_EQ(getTutorById(firstId)->reservations.count, 0);
    EXPECT_EQ(isDocumentModified(), 0);
    closeAll();
}

TEST_F(TutorEditor, ATutorWhoTeachesIsNotDeletedAndAnUnusedOneIsAfterTheQuestion)
{
    // Tutor 1 of the sample teaches; a new one does not.
    ASSERT_FALSE(canDeleteTutor(tutorArray[0].id));
    const int teaching = tutorArray[0].id;
    Tutor spare;
    // The spare tutor is stored without the panel, and the list is refilled so its ring offers it.
    ASSERT_EQ(prepareNewTutor(&spare), 0);
    setFixedText(spare.surname, "Spare");
    ASSERT_GE(writeBackTutor(&spare, 1), 0);
    fillTutorList();
    const int before = tutorCount;

    struct Case {
        int id;
        int answer;  // 0: no question expected
        bool deleted;
    } cases[] = {{teaching, 0, false}, {spare.id, 2, false}, {spare.id, 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        uitest::clearPopupLog();
        setDocumentModified(0);
        openList();
        int index = -1;
        ASSERT_GE(GetIndexFromValue(tutorSelPanel, TUTOR_SEL_RING, index, c.id), 0);
        ASSERT_EQ(uitest::chooseItem(tutorSelPanel, TUTOR_SEL_RING, index), 0);
        if (c.deleted)
            uitest::savePanelPng(tutorSelPanel, mainWindowScreenshot("tutor_list"));
        if (c.answer)
            uitest::answerNextGeneric(c.answer);
        ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_DELETE), 0);
        // Each case shows exactly one popup: either the question or the refusal.
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].text, c.answer ? MAIN_DELETE_TUTOR : MAIN_CANNOT_DELETE_TUTOR);
        EXPECT_EQ(getTutorById(c.id) == nullptr, c.deleted);
        EXPECT_EQ(tutorCount, c.deleted ? before - 1 : before);
        EXPECT_EQ(isDocumentModified(), c.deleted ? 1 : 0);
        int inRing = -1;
        // A deleted tutor also leaves the workspace's tutor ring.
        GetIndexFromValue(workspacePanel, WORKSPACE_TUTOR, inRing, c.id);
        EXPECT_EQ(inRing >= 0, !c.deleted);
        closeAll();
    }

    // A tutor that only a course copy not yet applied names stays too.
    static int stagedTutor = 0;
    Tutor staged;
    ASSERT_EQ(prepareNewTutor(&staged), 0);
    ASSERT_GE(writeBackTutor(&staged, 1), 0);
    stagedTutor = staged.id;
    ASSERT_TRUE(canDeleteTutor(stagedTutor));
    // The check reports the staged tutor as used, so deleting it is refused even though no stored
    // course names it.
    addStagedTutorUseCheck([](int id) { return id == stagedTutor ? 1 : 0; });
    EXPECT_FALSE(canDeleteTutor(stagedTutor));
    // The check stays registered, so its id is moved to one that no tutor in this test has.
    stagedTutor = -5;

    // With no tutors at all the buttons are dimmed and delete asks nothing.
    tutorCount = 0;
    fillTutorList();
    uitest::clearPopupLog();
    openList();
    int dimmed = 0;
    for (int control : {TUTOR_SEL_EDIT, TUTOR_SEL_DELETE, TUTOR_SEL_OBLIGATION}) {
        GetCtrlAttribute(tutorSelPanel, control, ATTR_DIMMED, dimmed);
        EXPECT_EQ(dimmed, 1);
    }
    // The callback is called directly and returns 0 without any popup when there is no tutor to
    // delete.
    EXPECT_EQ(DeleteTutorCallback(tutorSelPanel, TUTOR_SEL_DELETE, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
    // Add still works with no tutors, and storing the first one undims Edit.
    ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_ADD), 0);
    type(TUTOR_SURNAME, "First");
    type(TUTOR_NAME, "One");
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    GetCtrlAttribute(tutorSelPanel, TUTOR_SEL_EDIT, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 0);
    closeAll();
}

TEST_F(TutorEditor, AFullTutorArrayRefusesANewTutorBeforeWritingAnything)
{
    // Fill the array to one below its capacity with copies of a tutor.
    while (tutorCount < TUTOR_CAPACITY - 1) {
        Tutor extra;
        ASSERT_EQ(prepareNewTutor(&extra), 0);
        setFixedText(extra.surname, "Filler");
        ASSERT_GE(writeBackTutor(&extra, 1), 0);
    }
    fillTutorList();
    addNew();
    type(TUTOR_SURNAME, "Last");
    type(TUTOR_NAME, "One");
    // The last place is taken; no further tutor can be started.
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_ADD_NEXT), 0);
    EXPECT_EQ(tutorCount, TUTOR_CAPACITY);
    EXPECT_FALSE(uitest::panelVisible(tutorPanel));
    const std::string full = ERROR_TITLE + ": " + formatMessage(ETU_TOO_MANY_TUTORS, TUTOR_CAPACITY);
    EXPECT_EQ(messagesShown(), std::vector<std::string>{full});

    uitest::clearPopupLog();
    // Add on the list is refused with the same message before any panel opens.
    ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_ADD), 0);
    EXPECT_FALSE(uitest::panelVisible(tutorPanel));
    EXPECT_EQ(messagesShown(), std::vector<std::string>{full});
    EXPECT_EQ(tutorCount, TUTOR_CAPACITY);
    // Both the prepare and the write-back functions refuse on their own when the array is full, so
    // a caller that skips the panel still cannot pass the capacity.
    EXPECT_EQ(prepareNewTutor(&editedTutor), EDIT_REFUSED_FULL);
    EXPECT_EQ(writeBackTutor(&editedTutor, 1), EDIT_REFUSED_FULL);
    closeAll();
}

TEST_F(TutorEditor, TypedWeeksAndDatesChooseTheWeekAndWrongOnesChangeNothing)
{
    // With this school-year start, the nonexistent leap day cannot be typed as a date.
    ASSERT_EQ(setSchoolYearStart(1, 10, 2025), 0);  // February 2026 has 28 days
    addNew();
    toWeek(3);
    // One cell is painted in week 3 to show that weeks keep their own paint while the typed
    // entries move between weeks.
    click(0, 0);
    // Every wrong entry shows one message and leaves the week shown.
    struct Case {
        const char *typed;
        int week;  // the week shown afterwards
        const std::string *message;  // the wrong-week message; nullptr: none
        size_t popups;
    } cases[] = {
        {"12", 12, nullptr, 0},
        {"0", 12, &DTU_WRONG_WEEK, 1},
        {"53", 12, &DTU_WRONG_WEEK, 1},
        {"abc", 12, &DTU_WRONG_WEEK, 1},
        {"", 12, &DTU_WRONG_WEEK, 1},
        {"1.10", 1, nullptr, 0},
        {"31.4", 1, nullptr, 1},
        {"29.2.", 1, nullptr, 1},
        {"0.5", 1, nullptr, 1},
        {"3", 3, nullptr, 0},
    };
    // A typed week number or a day-and-month date chooses the week. A wrong week shows the
    // wrong-week message, and a date that does not exist shows one other popup; either way the
    // week shown stays, and the typed text stays in the field.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        uitest::clearPopupLog();
        SetCtrlVal(tutorPanel, TUTOR_DATE, c.typed);
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DATE), 0);
        EXPECT_EQ(shownWeek(), c.week);
        std::string kept;
        GetCtrlVal(tutorPanel, TUTOR_DATE, kept);
        EXPECT_EQ(kept, c.typed);
        ASSERT_EQ(uitest::popupLog().size(), c.popups);
        if (c.message) {
            EXPECT_EQ(messagesShown(), std::vector<std::string>{ERROR_TITLE + ": " + *c.message});
        }
    }
    // Back in week 3 the paint is there; a click after typing 12 lands in 12.
    EXPECT_EQ(cellColour(0, 0), blockedColor);
    SetCtrlVal(tutorPanel, TUTOR_DATE, "12");
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DATE), 0);
    // Week 12 has none of week 3's paint.
    EXPECT_EQ(cellColour(0, 0), VAL_TRANSPARENT);
    // After the date is typed, a click paints in week 12, and week 3 keeps only its own cell.
    click(5, 5);
    EXPECT_EQ(cellsWith(blockWeek(&tutorWeekBuffer, 12), GRID_BLOCKED), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(cellsWith(blockWeek(&tutorWeekBuffer, 3), GRID_BLOCKED), (std::vector<std::pair<int, int>>{{0, 0}}));
    // The slider empties the field.
    toWeek(4);
    std::string date;
    GetCtrlVal(tutorPanel, TUTOR_DATE, date);
    EXPECT_EQ(date, "");
    closeAll();
}

TEST_F(TutorEditor, NotesModeTypesNotesAndPaintsNothing)
{
    addNew();
    toWeek(7);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 1), 0);
    // Notes mode dims the painting controls and leaves the table cells open for typing.
    EXPECT_EQ(tutorNotesMode, 1);
    int dimmed = 0;
    for (int control : {TUTOR_BLOCKTYPE, TUTOR_ALLOCATED_L, TUTOR_ALLOCATED_C, TUTOR_OVERALLOCATED_L,
                        TUTOR_OVERALLOCATED_C}) {
        GetCtrlAttribute(tutorPanel, control, ATTR_DIMMED, dimmed);
        EXPECT_EQ(dimmed, 1) << control;
    }
    // A click in notes mode paints nothing.
    click(3, 3);
    EXPECT_EQ(cellColour(3, 3), VAL_TRANSPARENT);
    ASSERT_EQ(uitest::editCell(tutorPanel, TUTOR_TABLE, 4, 4, "office hours"), 0);
    // Switching away and back reloads the week, and the note stays with week 7.
    toWeek(8);
    toWeek(7);
    std::string note;
    GetTableCellVal(tutorPanel, TUTOR_TABLE, MakePoint(4, 4), note);
    EXPECT_EQ(note, "office hours");
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 0), 0);
    GetCtrlAttribute(tutorPanel, TUTOR_BLOCKTYPE, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 0);
    // Out of notes mode cells take no typing.
    EXPECT_LT(uitest::editCell(tutorPanel, TUTOR_TABLE, 1, 1, "x"), 0);
    type(TUTOR_SURNAME, "Notes");
    type(TUTOR_NAME, "Nina");
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    // The stored tutor is the last array entry; nothing was painted, so it has notes but no
    // reservations.
    const Tutor *stored = &tutorArray[tutorCount - 1];
    EXPECT_EQ(stored->reservations.count, 0);
    ASSERT_EQ(stored->comments.count, 1);
    EXPECT_EQ(stored->comments.items[0].fromWeek, 7);
    EXPECT_EQ(stored->comments.items[0].grid.notes[3][3], GridNote("office hours"));
    closeAll();
}

TEST_F(TutorEditor, LessonsOfTheShownWeekAreMarkedAndNeverStored)
{
    // A tutor of the sample with a lesson: its first lesson's tutor.
    ASSERT_GT(scheduleEntityCount, 0);
    // The lesson is copied, so the lookups below do not depend on the array.
    const ScheduleEntity lesson = scheduleEntityArray[0];
    const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
    ASSERT_NE(turnPart, nullptr);
    ASSERT_GT(turnPart->turn->tutors.count, 0);
    const int tutorId = turnPart->turn->tutors.items[0];
    openTutorFromList(tutorId);
    // Typing the lesson's first week makes the table show the week in which the lesson is marked.
    SetCtrlVal(tutorPanel, TUTOR_DATE, std::to_string(lesson.fromWeek));
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DATE), 0);
    ASSERT_EQ(shownWeek(), lesson.fromWeek);
    EXPECT_EQ(cellColour(lesson.day, lesson.units_in_day), occupiedColor);
    // The mark cannot be painted over and reads back as free.
    click(lesson.day, lesson.units_in_day);
    EXPECT_EQ(cellColour(lesson.day, lesson.units_in_day), occupiedColor);
    EXPECT_EQ(blockWeek(&tutorWeekBuffer, lesson.fromWeek)->codes[lesson.day][lesson.units_in_day], 0);
    // Beside the marks: a blocked morning on Monday and a note.
    click(0, 0, MOD_CTRL);
    click(0, 3, MOD_CTRL);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 1), 0);
    // Cell (1,2) is day 0, unit 1, which is read back from notes[0][1].
    ASSERT_EQ(uitest::editCell(tutorPanel, TUTOR_TABLE, 1, 2, "consultations"), 0);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 0), 0);
    uitest::savePanelPng(tutorPanel, mainWindowScreenshot("tutor_editor_marks_and_notes"));
    // The click on the mark painted nothing; OK says so before storing.
    uitest::clearPopupLog();
    // OK reports the one cell left open by the click on the mark, giving its week, day and times;
    // answer 1 stores the tutor anyway.
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text,
              formatMessage(BLK_LEFT_OPEN_STORE, 1,
                            formatMessage(BLK_OPEN_IN_WEEK, lesson.fromWeek, MAIN_FULL_DOW[lesson.day],
                                          startTimeLabels[lesson.units_in_day], endTimeLabels[lesson.units_in_day])));
    const Tutor *stored = getTutorById(tutorId);
    EXPECT_EQ(getWeekGridCode(&stored->reservations, lesson.fromWeek, 0, 3), GRID_BLOCKED);
    const WeekGrid *notes = getWeekGridForWeek(&stored->comments, lesson.fromWeek);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->notes[0][1], GridNote("consultations"));
    // The lesson's cell is stored as 0, so the mark that was shown never reaches the document.
    EXPECT_EQ(getWeekGridCode(&getTutorById(tutorId)->reservations, lesson.fromWeek, lesson.day,
                              lesson.units_in_day),
              0);
    closeAll();
}

TEST_F(TutorEditor, WrongCopyRangesAndBrokenSemesterDatesCopyNothing)
{
    addNew();
    toWeek(2);
    click(0, 0);
    // Choosing a range enables the from and to fields.
    ASSERT_EQ(uitest::chooseItem(tutorPanel, TUTOR_BLK_DIST_TYPE, BLOCK_DIST_CHOSEN), 0);
    int dimmed = 1;
    GetCtrlAttribute(tutorPanel, TUTOR_DIST_FROM, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 0);
    struct Case {
        const char *from;
        const char *to;
        std::string message;
    } cases[] = {
        {"0", "5", ERROR_TITLE + ": " + DTU_WRONG_WEEK},
        {"1", "31.4", ERROR_TITLE + ": " + formatMessage(DTU_WRONG_DAY, 30)},
        // No week from 10 to 5: told, not left silent.
        {"10", "5", ERROR_TITLE + ": " + formatMessage(BLK_NO_WEEKS, 10, 5)},
    };
    // Each wrong range shows its own message and copies nothing, so only week 2, the painted week,
    // is not empty. The "31.4" case is refused with day 30, since April has only 30 days.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        uitest::clearPopupLog();
        SetCtrlVal(tutorPanel, TUTOR_DIST_FROM, c.from);
        SetCtrlVal(tutorPanel, TUTOR_DIST_TO, c.to);
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DISTRIBUTE), 0);
        EXPECT_EQ(messagesShown(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        for (int week = 1; week <= WEEKS_IN_YEAR; week++)
            EXPECT_EQ(isWeekGridEmpty(blockWeek(&tutorWeekBuffer, week)), week == 2 ? 0 : 1) << week;
    }

    // A semester end that is no date (a settings file gone wrong), or that
    // lies after week 52 (an older document), in the summer and the whole
    // school year alike.
    const int savedDay = summerToDay, savedMonth = summerToMonth;
    int dayBeforeStart = 0, monthBeforeStart = 0;
    // The day before the school year starts lies after week 52, and 31.4 is no date; both are
    // tried with the summer and the whole-school-year copy.
    ASSERT_EQ(subtractDays(startDay, startMonth, 1, &dayBeforeStart, &monthBeforeStart), 0);
    for (auto [day, month] : {std::pair{31, 4}, std::pair{dayBeforeStart, monthBeforeStart}}) {
        for (int choice : {BLOCK_DIST_SUMMER, BLOCK_DIST_SCHOOL_YEAR}) {
            SCOPED_TRACE(std::to_string(day) + "." + std::to_string(month) + ", choice " + std::to_string(choice));
            summerToDay = day, summerToMonth = month;
            uitest::clearPopupLog();
            ASSERT_EQ(uitest::chooseItem(tutorPanel, TUTOR_BLK_DIST_TYPE, choice), 0);
            ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_DISTRIBUTE), 0);
            // Either bad end date is refused with one message, and nothing is copied.
            EXPECT_EQ(messagesShown(), std::vector<std::string>{ERROR_TITLE + ": " + BLK_BAD_SEMESTER_DATES});
            for (int week = 1; week <= WEEKS_IN_YEAR; week++)
                EXPECT_EQ(isWeekGridEmpty(blockWeek(&tutorWeekBuffer, week)), week == 2 ? 0 : 1) << week;
        }
    }
    // The end date is restored, so later tests see the original setting.
    summerToDay = savedDay, summerToMonth = savedMonth;
    closeAll();
}

TEST_F(TutorEditor, ADefaultRoomThatNoLongerExistsShowsAndIsStoredAsNone)
{
    const int id = tutorArray[0].id;
    // An id that names no room, as a document could hold.
    tutorArray[0].default_room = 999;  // from a document, say
    openTutorFromList(id);
    int room = -1;
    GetCtrlVal(tutorPanel, TUTOR_DEFAULT_ROOM, room);
    // The ring shows index 0, the "no room" entry that comes before the rooms, so it has one item
    // more than there are rooms.
    EXPECT_EQ(room, 0);
    std::string label;
    GetLabelFromIndex(tutorPanel, TUTOR_DEFAULT_ROOM, 0, label);
    EXPECT_EQ(label, SRO_NO_ROOM);
    int items = 0;
    GetNumListItems(tutorPanel, TUTOR_DEFAULT_ROOM, items);
    EXPECT_EQ(items, roomCount + 1);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    // OK stores the unknown room as 0.
    EXPECT_EQ(getTutorById(id)->default_room, 0);
}

TEST_F(TutorEditor, TodayOutsideTheSchoolYearsCalendarStartsAtWeekOne)
{
    // 29.2. does not exist in a school year whose February has 28 days.
    ASSERT_EQ(setSchoolYearStart(1, 10, 2025), 0);
    // A date that this school year does not have shows week 1, while the date field keeps the text
    // as it was given.
    updateDate(tutorPanel, TUTOR_DATE, TUTOR_WEEK, TUTOR_WEEKSLIDE, 29, 2);
    std::string date, label;
    GetCtrlVal(tutorPanel, TUTOR_DATE, date);
    GetCtrlVal(tutorPanel, TUTOR_WEEK, label);
    EXPECT_EQ(date, "29.2.");
    EXPECT_EQ(shownWeek(), 1);
    EXPECT_EQ(label, "29.9. - 5.10.  (1)");
    // A real date is placed in its own week: here week 13, counting the week that holds the
    // school-year start as week 1.
    updateDate(tutorPanel, TUTOR_DATE, TUTOR_WEEK, TUTOR_WEEKSLIDE, 24, 12);
    EXPECT_EQ(shownWeek(), 13);
}

// A tutor that only the course screen's unapplied copy names is not free to
// delete: applying the copy later would name a tutor that is gone.
TEST(TutorDelete, ATutorNamedOnlyByTheCourseScreensCopyIsKept)
{
    // A fresh, empty data model with one tutor, id 7, and a course with one part and one turn that
    // does not name it.
    allocDataModel();
    Tutor &t = tutorArray[tutorCount++];
    t.id = 7;
    Course *course = allocCourse(1);
    ASSERT_EQ(AddElement(&courseMap, 1, course), 0);
    CoursePart *part = allocCoursePart(1, course);
    ASSERT_EQ(AddElement(&course->courseParts, 1, part), 0);
    Turn *turn = allocTurn(1, part);
    ASSERT_EQ(AddElement(&part->turns, 1, turn), 0);
    EXPECT_EQ(canDeleteTutor(7), 1);

    // beginEditCourse makes the editable copy of the course; the tutor is added only to the copy's
    // turn.
    ASSERT_EQ(beginEditCourse(course), 0);
    auto *copyPart = static_cast<CoursePart *>(editedCourse->courseParts.elements[0]);
    AddToIntList(&static_cast<Turn *>(copyPart->turns.elements[0])->tutors, 7);
    // Naming the tutor in the unapplied copy alone is enough to block its deletion.
    EXPECT_EQ(canDeleteTutor(7), 0);
    // Ending the edit drops the copy, so the tutor can be deleted again.
    endCourseEditing();
    EXPECT_EQ(canDeleteTutor(7), 1);
    freeDataModel();
}

// Enter in each text field presses OK, as in the other dialogs.
TEST_F(TutorEditor, EnterInATextFieldPressesOk)
{
    // Every text field is expected to store the tutor and hide the panel when Enter is pressed in
    // it.
    const struct Case {
        int field;
        bool stored;
    } cases[] = {{TUTOR_SURNAME, true}, {TUTOR_NAME, true}, {TUTOR_CODE, true}, {TUTOR_PASSWORD, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const int before = tutorCount;
        // Each case starts with a new tutor, so every Enter adds exactly one tutor to the count.
        addNew();
        type(TUTOR_SURNAME, "Enter");
        type(TUTOR_NAME, "Pressed");
        ASSERT_EQ(uitest::pressKey(tutorPanel, c.field, KEY_ENTER), 0);
        EXPECT_EQ(tutorCount, before + (c.stored ? 1 : 0));
        EXPECT_EQ(uitest::panelVisible(tutorPanel), !c.stored);
        closeAll();
    }
}
