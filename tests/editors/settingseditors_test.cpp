// The room-property, execution-type and school-year screens of the Settings
// menu on the sample year, through their real panels, and the callbacks
// every screen of this kind binds.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/exectypes.h"
#include "editors/programs.h"
#include "editors/roomprops.h"
#include "editors/schoolyear.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/properties.h"
#include "model/propertyedit.h"
#include "model/records.h"
#include "panels/exec_type.h"
#include "panels/programs.h"
#include "panels/roomprops.h"
#include "panels/opt_settings.h"
#include "panels/settingspanel.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/optpanels.h"
#include "ui/mainwinfixture.h"
#include "ui/uifixture.h"

#include "boundcallbacks.h"
#include "support/filetext.h"

namespace {

// Fixture for the Settings screens, built on MainWindowTest. Its helpers read panel tables and the
// model's global lists directly, so each test can compare what a screen shows with what the year
// holds.
class SettingsEditors : public MainWindowTest {
protected:
    // Opens a menu entry. A failed assertion here ends only this helper, not the calling test.
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }
    // Returns a table's row count. The count starts at 0, which is the result if the query leaves
    // it untouched.
    static int rows(int panel, int table)
    {
        int count = 0;
        GetNumTableRows(panel, table, count);
        return count;
    }
    // Scans rows from 1 for the one whose id cell matches. It returns 0 when none does, which no
    // real row has, because rows start at 1. The row count is queried again on each pass.
    static int rowOfId(int panel, int table, int id)
    {
        for (int row = 1; row <= rows(panel, table); row++)
            if (propertyRowIdOf(panel, table, row) == id)
                return row;
        return 0;
    }
    // The id sits in table column 2 and is read as an int.
    static int propertyRowIdOf(int panel, int table, int row)
    {
        int id = 0;
        GetTableCellVal(panel, table, MakePoint(2, row), id);
        return id;
    }
    // Sums the IntListContains result over every room's property list.
    static int roomsWithProperty(int id)
    {
        int count = 0;
        for (int i = 0; i < roomCount; i++)
            count += IntListContains(&roomArray[i].room_properties, id);
        return count;
    }
    // Walks each course, then each of its parts, summing matches in the part's prerequisite list.
    static int partsRequiring(int id)
    {
        int count = 0;
        for (int c = 0; c < courseMap.count; c++) {
            const auto *course = static_cast<const Course *>(GetElementByIndex(&courseMap, c));
            for (int p = 0; p < course->courseParts.count; p++)
                count += IntListContains(
                    &static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, p))->prerequisites, id);
        }
        return count;
    }
    // Reads the newest logged popup, so it may only be called after at least one popup was shown.
    static const uitest::PopupRecord &lastPopup() { return uitest::popupLog().back(); }
    // Returns the main window's week label, which is compared against bounds from getWeekBounds.
    static std::string weekLabel()
    {
        std::string text;
        GetCtrlVal(workspacePanel, WORKSPACE_WEEK, text);
        return text;
    }
};

}  // namespace

// Runs twice on the same fixture. The first pass deletes property 1 and cancels; the second
// deletes and confirms. Leftovers from pass one would show up in pass two's counts and ids.
TEST_F(SettingsEditors, ADeletedRoomPropertyLeavesRoomsAndPartsOnlyOnConfirm)
{
    // Property 1 must be in use by rooms and parts, so the deletion takes the path whose question
    // counts both.
    ASSERT_GT(roomsWithProperty(1), 0);
    ASSERT_GT(partsRequiring(1), 0);
    const int rooms = roomsWithProperty(1), parts = partsRequiring(1), entries = roomProperties.count;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        choose(MENUBAR_SETTINGS_ROOM_PROPERTIES);
        int p = roomPropertiesPanel;
        ASSERT_GT(p, 0);
        ASSERT_EQ(rows(p, RM_PROPS_TABLE), entries);
        // The click selects the row that carries id 1, wherever it sits in the table.
        uitest::clickCell(p, RM_PROPS_TABLE, 1, rowOfId(p, RM_PROPS_TABLE, 1));
        // The answer is queued before the delete press, because the question pops up during that
        // press. Button 1 agrees to it.
        uitest::answerNextGeneric(1);
        uitest::commit(p, RM_PROPS_DELETE);
        // The question says how far the deletion reaches.
        EXPECT_EQ(lastPopup().text,
                  formatMessage(RMP_DELETE_USED_MESSAGE, roomProperties.entries[0].name, rooms, parts));
        // The new draft row takes a fresh id; that id is checked in the confirming pass.
        uitest::commit(p, RM_PROPS_ADD);
        if (!confirm) {
            uitest::commit(p, RM_PROPS_QUIT);
            EXPECT_EQ(roomsWithProperty(1), rooms);
            EXPECT_EQ(partsRequiring(1), parts);
            EXPECT_EQ(roomProperties.count, entries);
            // After a cancel, Save stays dimmed, so the document counts as unchanged.
            EXPECT_EQ(saveDimmed(), 1);
        } else {
            EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot("room_properties_editor")));
            uitest::commit(p, RM_PROPS_CONFIRM);
            EXPECT_EQ(roomsWithProperty(1), 0);
            EXPECT_EQ(partsRequiring(1), 0);
            // The count stays the same because one entry was deleted and one was added.
            ASSERT_EQ(roomProperties.count, entries);  // one gone, one new
            EXPECT_EQ(getPropertyNameById(&roomProperties, 1), nullptr);
            // The new entry's id is above every id used, the cancelled draft's too.
            int added = 0;
            for (int i = 0; i < roomProperties.count; i++)
                if (RMP_DEFAULT_NAME == roomProperties.entries[i].name)
                    added = roomProperties.entries[i].id;
            // The sample's ids run 1..N. The cancelled draft of the first pass took N+1, so this
            // pass's draft gets N+2 rather than reusing it.
            EXPECT_EQ(added, entries + 2);
            EXPECT_EQ(saveDimmed(), 0);
        }
        // In both branches the screen's panel variable is reset to 0 once it closes.
        EXPECT_EQ(roomPropertiesPanel, 0);
    }
}

TEST_F(SettingsEditors, ADeletedExecutionTypeKeepsItsPartsAndLessonsUnderNoName)
{
    const int lab = 3;
    // Both counts are taken before the deletion, so they can be compared after it.
    const int labParts = countCoursePartsOfType(lab), lessons = scheduleEntityCount;
    ASSERT_GT(labParts, 0);
    // With three types and the largest one deleted, adding one row brings the list back to three.
    ASSERT_EQ(executionTypes.count, 3);
    choose(MENUBAR_SETTINGS_EXECTYPES);
    int p = execTypesPanel;
    ASSERT_GT(p, 0);
    int row = rowOfId(p, EXEC_TYPE_TABLE, lab);
    ASSERT_GT(row, 0);
    uitest::clickCell(p, EXEC_TYPE_TABLE, 1, row);
    uitest::answerNextGeneric(1);
    uitest::commit(p, EXEC_TYPE_DELETE);
    EXPECT_EQ(lastPopup().text,
              formatMessage(EXT_DELETE_USED_MESSAGE, getExecutionTypeName(lab), labParts));
    uitest::commit(p, EXEC_TYPE_ADD);
    int newId = 0;
    // The added row is the last row, and its id is in column 2.
    GetTableCellVal(p, EXEC_TYPE_TABLE, MakePoint(2, rows(p, EXEC_TYPE_TABLE)), newId);
    EXPECT_EQ(newId, lab + 1);  // the deleted largest id does not come back
    EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot("execution_types_editor")));
    uitest::commit(p, EXEC_TYPE_CONFIRM);
    EXPECT_EQ(execTypesPanel, 0);

    // The parts and every lesson stay; the type's name is gone.
    EXPECT_EQ(executionTypes.count, 3);
    // Type 3 loses its entry and its name, but course parts keep pointing at id 3, and every
    // lesson still resolves to its part.
    EXPECT_EQ(getPropertyNameById(&executionTypes, lab), nullptr);
    EXPECT_STREQ(getExecutionTypeName(lab), "");
    EXPECT_EQ(countCoursePartsOfType(lab), labParts);
    EXPECT_EQ(countCoursePartsOfType(newId), 0);
    EXPECT_EQ(scheduleEntityCount, lessons);
    for (int i = 0; i < scheduleEntityCount; i++)
        EXPECT_NE(getTurnPartOfCourse(scheduleEntityArray[i].course_id, scheduleEntityArray[i].turn_part_id),
                  nullptr);
    EXPECT_EQ(saveDimmed(), 0);

    // Saved and read again, the parts keep the type id and their lessons.
    char dir[] = "/tmp/quorel-types-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    currentFilePath = std::string(dir) + "/year.xml";
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, 1), 0);
    // The file is removed only after loadDocument has read it.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(countCoursePartsOfType(lab), labParts);
    EXPECT_EQ(scheduleEntityCount, lessons);
    EXPECT_EQ(getPropertyNameById(&executionTypes, lab), nullptr);

    // A second opening still hands out a fresh id, above the parts' type.
    choose(MENUBAR_SETTINGS_EXECTYPES);
    uitest::commit(execTypesPanel, EXEC_TYPE_ADD);
    int later = 0;
    GetTableCellVal(execTypesPanel, EXEC_TYPE_TABLE, MakePoint(2, rows(execTypesPanel, EXEC_TYPE_TABLE)), later);
    EXPECT_GT(later, lab);
    uitest::commit(execTypesPanel, EXEC_TYPE_QUIT);
}

TEST_F(SettingsEditors, CancellingTheDeletionOfAUsedTypeAnywhereKeepsItsPartsAndLessons)
{
    const int lab = 3;
    const int labParts = countCoursePartsOfType(lab), lessons = scheduleEntityCount;
    ASSERT_GT(labParts, 0);
    // The "no" case runs first. Each pass reopens the screen, so a state left by a failed pass
    // would show in the other.
    for (bool answerYes : {false, true}) {
        SCOPED_TRACE(answerYes);
        choose(MENUBAR_SETTINGS_EXECTYPES);
        int p = execTypesPanel;
        int row = rowOfId(p, EXEC_TYPE_TABLE, lab);
        uitest::clickCell(p, EXEC_TYPE_TABLE, 1, row);
        // Button 1 answers yes, button 2 answers no.
        uitest::answerNextGeneric(answerYes ? 1 : 2);
        uitest::commit(p, EXEC_TYPE_DELETE);
        // The row leaves the table only when the question was answered yes.
        EXPECT_EQ(rowOfId(p, EXEC_TYPE_TABLE, lab) != 0, !answerYes);
        // "No" to the question and then OK, or "yes" and then Cancel.
        uitest::commit(p, answerYes ? EXEC_TYPE_QUIT : EXEC_TYPE_CONFIRM);
        EXPECT_EQ(execTypesPanel, 0);
        // Either way, nothing reaches the model: the type list, the parts of type 3 and the
        // lessons keep their counts.
        EXPECT_EQ(executionTypes.count, 3);
        EXPECT_EQ(countCoursePartsOfType(lab), labParts);
        EXPECT_EQ(scheduleEntityCount, lessons);
    }
}

TEST_F(SettingsEditors, AnIdDeletedAndConfirmedIsNotHandedOutByALaterOpening)
{
    struct Case {
        const char *what;
        PropertyList *list;
        int menuItem;
        int *panel;
        int table, add, del, confirm, quit;
    } cases[] = {
        {"room properties", &roomProperties, MENUBAR_SETTINGS_ROOM_PROPERTIES, &roomPropertiesPanel, RM_PROPS_TABLE,
         RM_PROPS_ADD, RM_PROPS_DELETE, RM_PROPS_CONFIRM, RM_PROPS_QUIT},
        {"execution types", &executionTypes, MENUBAR_SETTINGS_EXECTYPES, &execTypesPanel, EXEC_TYPE_TABLE,
         EXEC_TYPE_ADD, EXEC_TYPE_DELETE, EXEC_TYPE_CONFIRM, EXEC_TYPE_QUIT},
    };
    // Above every id an earlier test of this program may have handed out.
    const int top = 5000;
    // Each list gets an extra, unused entry at id top. It is deleted and confirmed, then the
    // screen is reopened. The reopened screen must hand out an id above top, even though the
    // list's largest id is now lower.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PropertyRow> entries;
        for (int i = 0; i < c.list->count; i++)
            entries.push_back({c.list->entries[i].name, c.list->entries[i].id});
        entries.push_back({"unused", top});
        // The list is rewritten with its current entries plus the unused one, so the screen opens
        // with id top present.
        rewritePropertyList(c.list, entries);
        choose(c.menuItem);
        int p = *c.panel;
        uitest::clickCell(p, c.table, 1, rowOfId(p, c.table, top));
        // An unused entry is still asked about with the plain question; answer 1 agrees.
        uitest::answerNextGeneric(1);
        uitest::commit(p, c.del);
        uitest::commit(p, c.confirm);
        ASSERT_EQ(getPropertyNameById(c.list, top), nullptr);

        choose(c.menuItem);
        p = *c.panel;
        uitest::commit(p, c.add);
        int added = 0;
        // The largest id in the reopened table is the new row's id, since a fresh id must exceed
        // every other.
        for (int row = 1; row <= rows(p, c.table); row++)
            added = std::max(added, propertyRowIdOf(p, c.table, row));
        EXPECT_GT(added, top);
        uitest::commit(p, c.quit);
    }
}

TEST_F(SettingsEditors, AnUnusedExecutionTypeIsAskedAboutPlainly)
{
    choose(MENUBAR_SETTINGS_EXECTYPES);
    int p = execTypesPanel;
    // The added draft is unused and sits in the last row.
    uitest::commit(p, EXEC_TYPE_ADD);
    int row = rows(p, EXEC_TYPE_TABLE);
    uitest::clickCell(p, EXEC_TYPE_TABLE, 1, row);
    uitest::answerNextGeneric(2);
    uitest::commit(p, EXEC_TYPE_DELETE);
    // The execution-type screen asks with the room-property texts, quoting the default name of the
    // draft.
    EXPECT_EQ(lastPopup().text, formatMessage(RMP_DELETE_CHECK_MESSAGE, RMP_DEFAULT_NAME));
    // Answering no leaves the row count as it was.
    EXPECT_EQ(rows(p, EXEC_TYPE_TABLE), row);  // "no" keeps it
    uitest::commit(p, EXEC_TYPE_QUIT);
    EXPECT_EQ(executionTypes.count, 3);
}

TEST_F(SettingsEditors, SchoolYearRefusesABareWeekAndMovesWeekOneOnAValidDate)
{
    const int year = schoolYear;
    choose(MENUBAR_SETTINGS_DETAILS);
    int p = settingsPanel;
    ASSERT_GT(p, 0);
    std::string shown;
    GetCtrlVal(p, SETTINGS_FROM_1, shown);
    // The first field shows the winter start as day.month. In the sample year that is 1.10., as
    // the later checks of day 1 and month 10 show.
    EXPECT_EQ(shown, formatDayMonth(winterFromDay, winterFromMonth));
    EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot("school_year_settings")));

    // Typed and confirmed without leaving the field.
    uitest::typeText(p, SETTINGS_FROM_1, "12", false);
    uitest::commit(p, SETTINGS_CONFIRM);
    // "12" has no month part. The panel stays open, focus returns to the field and nothing is
    // stored.
    EXPECT_EQ(lastPopup().text, SET_DATE_NOT_DAY_MONTH);
    EXPECT_EQ(settingsPanel, p);  // still open
    int focus = 0;
    GetActiveCtrl(p, focus);
    EXPECT_EQ(focus, SETTINGS_FROM_1);
    EXPECT_EQ(winterFromMonth, 10);
    EXPECT_EQ(saveDimmed(), 1);

    uitest::typeText(p, SETTINGS_FROM_1, "10.10.", false);
    uitest::typeText(p, SETTINGS_TO_1, "5.10.", false);
    uitest::commit(p, SETTINGS_CONFIRM);
    // A start after the end is refused with the order message. The winter start day keeps its old
    // value of 1.
    EXPECT_EQ(lastPopup().text, SET_SEMESTER_ORDER);
    EXPECT_EQ(winterFromDay, 1);

    uitest::typeText(p, SETTINGS_FROM_1, "1.9.", false);
    uitest::typeText(p, SETTINGS_TO_1, "15.1.", false);
    uitest::commit(p, SETTINGS_CONFIRM);
    // A valid pair closes the panel and moves week 1 to the week of 1.9. The year number is
    // unchanged, and the document becomes saveable.
    EXPECT_EQ(settingsPanel, 0);
    EXPECT_EQ(winterFromDay, 1);
    EXPECT_EQ(winterFromMonth, 9);
    EXPECT_EQ(schoolYear, year);
    EXPECT_EQ(getWeekOfDate(1, 9), 1);
    EXPECT_EQ(saveDimmed(), 0);
    // The slider's label already shows the new dates of the week shown.
    int week = getSelectedWeek();
    int fromDay = 0, fromMonth = 0, toDay = 0, toMonth = 0;
    getWeekBounds(week, &fromDay, &fromMonth, &toDay, &toMonth);
    EXPECT_EQ(weekLabel(), formatMessage("%d.%d. - %d.%d.  (%d)", fromDay, fromMonth, toDay, toMonth, week));
    // Week 1 is the week that holds 1.9. Its first day may fall late in August.
    if (week == 1) {
        EXPECT_TRUE(fromMonth == 8 || fromMonth == 9);
    }
}

TEST_F(SettingsEditors, SchoolYearDatesOfTheYearBeingSetWithEnterForOk)
{
    struct Case {
        const char *what;
        const char *year;
        const char *fields[4];
        std::string message;  // "" when Enter closed the screen
        int focus;            // the field the message sends the planner to
        const char *winter, *summer;  // saved when accepted
    } cases[] = {
        {"29.2. of a coming leap year", "2027", {"1.10.", "15.1.", "15.2.", "29.2."}, "", 0, "1.10. - 15.1.",
         "15.2. - 29.2."},
        {"29.2. of a common year", "2026", {"1.10.", "15.1.", "15.2.", "29.2."}, formatMessage(DTU_WRONG_DAY, 28),
         SETTINGS_TO_2, nullptr, nullptr},
        {"an end after week 52", "2026", {"1.10.", "15.1.", "15.2.", "30.9."},
         formatMessage(SET_DATE_AFTER_WEEK_52, 26, 9), SETTINGS_TO_2, nullptr, nullptr},
        {"the last day of week 52", "2026", {"1.10.", "15.1.", "15.2.", "26.9."}, "", 0, "1.10. - 15.1.",
         "15.2. - 26.9."},
        {"1.9. to 31.8.", "2026", {"1.9.", "15.1.", "15.2.", "31.8."}, formatMessage(SET_DATE_AFTER_WEEK_52, 29, 8),
         SETTINGS_TO_2, nullptr, nullptr},
        {"a cleared field", "2026", {"1.10.", "", "15.2.", "31.5."}, SET_DATE_NOT_DAY_MONTH, SETTINGS_TO_1, nullptr,
         nullptr},
    };
    // Field order matches each case's fields array: winter from/to, then summer from/to.
    const int fields[4] = {SETTINGS_FROM_1, SETTINGS_TO_1, SETTINGS_FROM_2, SETTINGS_TO_2};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        choose(MENUBAR_SETTINGS_DETAILS);
        const int p = settingsPanel;
        ASSERT_GT(p, 0);
        // The log is cleared per case, so the later size check counts only this case's popups.
        uitest::clearPopupLog();
        // The year typed sets whose February and whose weeks the dates are checked against. The
        // summer semester's February falls in the following year: 2028 is a leap year, but 2027 is
        // not, so 29.2. is refused there with 28 days.
        ASSERT_EQ(uitest::typeText(p, SETTINGS_YEAR, c.year, false), 0);
        for (int f = 0; f < 4; f++)
            ASSERT_EQ(uitest::typeText(p, fields[f], c.fields[f], false), 0);
        if (c.message.empty()) {
            const bool leap = std::string(c.summer).find("29.2.") != std::string::npos;
            // The screenshot name depends on whether the case being accepted is the leap-day one
            // or the week-52 one.
            EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot(leap ? "school_year_leap_day" : "school_year_week_52")));
        }
        // Enter in the last field presses OK.
        ASSERT_EQ(uitest::pressKey(p, SETTINGS_TO_2, KEY_ENTER), 0);
        // An accepted case must close silently. Its values are then checked in the saved XML
        // attributes, and the case ends with continue.
        if (c.message.empty()) {
            EXPECT_TRUE(uitest::popupLog().empty());
            EXPECT_EQ(settingsPanel, 0);
            char dir[] = "/tmp/quorel-year-XXXXXX";
            ASSERT_NE(mkdtemp(dir), nullptr);
            currentFilePath = std::string(dir) + "/year.xml";
            ASSERT_EQ(saveXmlToCurrentFile(), 0);
            const std::string saved = fileText(currentFilePath);
            std::filesystem::remove_all(dir);
            EXPECT_NE(saved.find(std::string("year=\"") + c.year + "\""), std::string::npos);
            EXPECT_NE(saved.find(std::string("winter_semester=\"") + c.winter + "\""), std::string::npos);
            EXPECT_NE(saved.find(std::string("summer_semester=\"") + c.summer + "\""), std::string::npos);
            continue;
        }
        // Exactly one popup shows that a refused Enter reports once.
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(lastPopup().text, c.message);
        EXPECT_EQ(settingsPanel, p);
        int focus = 0;
        GetActiveCtrl(p, focus);
        EXPECT_EQ(focus, c.focus);
        // The next OK is not swallowed: corrected, it stores.
        ASSERT_EQ(uitest::typeText(p, c.focus, "31.5.", false), 0);
        ASSERT_EQ(uitest::commit(p, SETTINGS_CONFIRM), 0);
        EXPECT_EQ(settingsPanel, 0);
        EXPECT_EQ(summerToDay, c.focus == SETTINGS_TO_2 ? 31 : summerToDay);
    }
}

// File > Open brings the document's school year: the main window's week
// label shows that year's dates at once, not those of the year shown before
// until the slider moves.
TEST_F(SettingsEditors, OpeningADocumentShowsTheWeekDatesOfItsYear)
{
    // The fixture's document path is reloaded later, so it must be set.
    const std::string document = currentFilePath;
    ASSERT_FALSE(document.empty());
    // Week 3 is chosen, so the check after the load covers a week other than the first.
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 3);
    const int week = getSelectedWeek();
    // Another year in force, as the School year screen sets it.
    choose(MENUBAR_SETTINGS_DETAILS);
    ASSERT_GT(settingsPanel, 0);
    ASSERT_EQ(uitest::typeText(settingsPanel, SETTINGS_YEAR, std::to_string(schoolYear + 3), false), 0);
    ASSERT_EQ(uitest::commit(settingsPanel, SETTINGS_CONFIRM), 0);
    ASSERT_EQ(settingsPanel, 0);
    // This label is taken while the changed year is in force, for comparison after the load.
    const std::string otherYearLabel = weekLabel();

    // The queued answers are used in order: first the question about discarding the changed year,
    // then the file chooser.
    uitest::answerNextGeneric(1);  // the changed year may go
    uitest::answerNextFile(document);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_LOAD), 0);
    EXPECT_EQ(currentFilePath, document);
    // The load keeps the selected week, so its bounds can be recomputed for the document's year.
    ASSERT_EQ(getSelectedWeek(), week);
    int fromDay = 0, fromMonth = 0, toDay = 0, toMonth = 0;
    getWeekBounds(week, &fromDay, &fromMonth, &toDay, &toMonth);
    const std::string expected = formatMessage("%d.%d. - %d.%d.  (%d)", fromDay, fromMonth, toDay, toMonth, week);
    // This check proves that the year change moved the dates, so the next check can tell the two
    // years apart.
    EXPECT_NE(expected, otherYearLabel);
    EXPECT_EQ(weekLabel(), expected);
}

// An id handed out and cancelled is reserved only in its year: a year that
// replaces it (Open, New with or without the master data) hands out ids
// from its own largest, on each screen that keeps such a reservation.
TEST_F(SettingsEditors, IdsHandedOutInOneYearAreNotReservedInTheNext)
{
    // Describes one screen: its menu entry, its panel variable, and the table column that holds
    // ids. For programmes, that column holds text.
    struct Screen {
        const char *name;
        int menu;
        const int *panel;
        int table, idColumn, add, quit;
        bool idAsText;
    };
    const Screen screens[] = {
        {"room properties", MENUBAR_SETTINGS_ROOM_PROPERTIES, &roomPropertiesPanel, RM_PROPS_TABLE, 2, RM_PROPS_ADD,
         RM_PROPS_QUIT, false},
        {"execution types", MENUBAR_SETTINGS_EXECTYPES, &execTypesPanel, EXEC_TYPE_TABLE, 2, EXEC_TYPE_ADD,
         EXEC_TYPE_QUIT, false},
        {"programmes", MENUBAR_EDIT_PROGRAMS, &programsPanel, PROGRAMS_TABLE, 4, PROGRAMS_ADD, PROGRAMS_QUIT, true},
    };
    // The id of a row added now (the largest in the table), the screen then
    // cancelled.
    auto addedId = [&](const Screen &screen) {
        // EXPECT is used instead of ASSERT, because gtest allows ASSERT only in functions
        // returning void, and this lambda returns an id.
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), screen.menu), 0);
        const int p = *screen.panel;
        EXPECT_GT(p, 0);
        uitest::commit(p, screen.add);
        int largest = 0;
        for (int row = 1; row <= rows(p, screen.table); row++) {
            int id = 0;
            if (screen.idAsText) {
                std::string text;
                GetTableCellVal(p, screen.table, MakePoint(screen.idColumn, row), text);
                // An empty id cell counts as 0 and so never wins the maximum.
                id = text.empty() ? 0 : std::stoi(text);
            } else {
                GetTableCellVal(p, screen.table, MakePoint(screen.idColumn, row), id);
            }
            largest = std::max(largest, id);
        }
        uitest::commit(p, screen.quit);
        EXPECT_EQ(*screen.panel, 0);
        return largest;
    };
    const std::string document = currentFilePath;
    ASSERT_FALSE(document.empty());
    std::vector<int> first;
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.name);
        first.push_back(addedId(screen));
        // The same screen opened again gives one more, because the cancelled row's id stays
        // reserved within the year.
        EXPECT_EQ(addedId(screen), first.back() + 1);  // the cancelled row's id stays reserved
    }
    ASSERT_EQ(first[0], roomProperties.count + 1);  // the sample's ids run 1..count

    // Reopening the same document must drop the reservations: the first add again yields first[i],
    // and the second yields one more.
    uitest::answerNextFile(document);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_LOAD), 0);
    ASSERT_EQ(currentFilePath, document);
    for (size_t i = 0; i < std::size(screens); i++) {
        SCOPED_TRACE(screens[i].name);
        EXPECT_EQ(addedId(screens[i]), first[i]);
        EXPECT_EQ(addedId(screens[i]), first[i] + 1);
    }

    // File > New that keeps the master data restarts ids from the kept lists' largest, so it
    // matches the first ids of the sample.
    uitest::answerNextGeneric(1);  // keep the master data
    choose(MENUBAR_FILE_NEW);
    for (size_t i = 0; i < std::size(screens); i++) {
        SCOPED_TRACE(screens[i].name);
        EXPECT_EQ(addedId(screens[i]), first[i]);
    }

    // Two answers are queued for the two questions New asks, in this order. Answer 2 picks an
    // empty year.
    uitest::answerNextGeneric(1);  // the kept data may go
    uitest::answerNextGeneric(2);  // an empty year
    choose(MENUBAR_FILE_NEW);
    // With both lists empty, every screen, programmes included, hands out id 1.
    ASSERT_EQ(roomProperties.count + executionTypes.count, 0);
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.name);
        EXPECT_EQ(addedId(screen), 1);
    }
}

TEST_F(SettingsEditors, EveryCallbackIsRegisteredAndBound)
{
    // Each panel file is paired with the callback names it must name, and each of those must be
    // bound.
    expectCallbacksBound({
        {"programs.uir",
         {"AddNewProgramCallback", "DeleteProgramCallback", "ProgramTableCallback", "ConfirmEditProgramsScreen",
          "QuitEditProgramsScreen"}},
        {"roomprops.uir",
         {"AddNewRoomPropertyCallback", "DeleteRoomPropertyCallback", "ConfirmRoomPropertiesScreen",
          "QuitRoomPropertiesScreen"}},
        {"exec_type.uir",
         {"AddNewExecTypeCallback", "DeleteExecTypeCallback", "ConfirmExecTypesScreen", "QuitExecTypesScreen"}},
        {"settingspanel.uir",
         {"CheckSchoolYearDateCallback", "ConfirmSettingsCallback", "ExitSettingsCallback", "SettingsPanelCallback"}},
        {"workspace.uir",
         {"EditProgramsCallback", "EditRoomPropertiesCallback", "EditExecTypesCallback", "SettingsDetailsCallback"}},
    });
    // The date check is named once for each of the four date fields.
    EXPECT_EQ(callbacksNamedBy("settingspanel.uir").count("CheckSchoolYearDateCallback"), 4u);  // all four date fields
}

// The field that has the keys when its dialog opens shows its text chosen,
// as Tab leaves it: digits typed there replace the value, never join it.
// OK on a value the year already holds leaves the document unchanged.
// Each row: {dialog, typed where the keys go} -> {the value taken, the
// document marked changed}.
TEST_F(SettingsEditors, TypingIntoTheFieldFocusedOnOpeningReplacesItsValue)
{
    struct Case {
        const char *dialog;
        // The typed value is schoolYear plus this offset. An offset of 0 retypes the year already
        // in force, which must leave the document unmodified.
        int yearsOn;  // the year typed: the one in force and this many more
        int modified;
    };
    const Case cases[] = {
        {"school year, the year in force", 0, 0},
        {"school year, the next year", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        // The modified flag is cleared first, so the check below sees only what this OK did.
        setDocumentModified(0);
        const int typed = schoolYear + c.yearsOn;
        choose(MENUBAR_SETTINGS_DETAILS);
        ASSERT_GT(settingsPanel, 0);
        // The typed text ends in a newline, so Enter presses OK on the field that has focus.
        ASSERT_EQ(uitest::typeWhereFocused(std::to_string(typed) + "\n"), 0);
        EXPECT_EQ(settingsPanel, 0) << "Enter did not store the year";
        EXPECT_EQ(schoolYear, typed);
        EXPECT_EQ(isDocumentModified(), c.modified);
        // If Enter did not close the panel, it is closed here, so the next case opens it fresh.
        if (settingsPanel > 0)
            uitest::commit(settingsPanel, SETTINGS_QUIT);
    }

    // The optimiser's settings run a loop of their own: typed there.
    int deviation = -1;
    // The lambda is posted before the Optimise press. It runs inside the settings panel's own
    // loop, reads the deviation there, and closes the panel so that the press can return.
    uitest::post([&deviation] {
        ASSERT_GT(optSettingsPanel, 0);
        ASSERT_EQ(uitest::typeWhereFocused("10"), 0);
        GetCtrlVal(optSettingsPanel, OPT_STNGS_DEVIATION, deviation);
        uitest::commit(optSettingsPanel, OPT_STNGS_CLOSE);
    });
    uitest::answerNextGeneric(1);  // the lessons not locked are placed again: go on
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
    // Answers that were never used are dropped, so none carry over into later tests.
    uitest::clearPendingAnswers();
    EXPECT_EQ(deviation, 10);
}
