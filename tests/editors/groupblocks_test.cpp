// The blocked periods of a group, opened from the group editor on the
// sample year.
#include <string>
#include <utility>
#include <vector>

#include "editors/groupblocks.h"
#include "editors/groupeditor.h"
#include "engine/editschedulehandler.h"
#include "engine/schedulechecks.h"
#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "model/weekgrid.h"
#include "panels/skupina_zas.h"
#include "panels/skupine.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/mainwinfixture.h"
#include "ui/resources.h"

namespace {

// Fixture that drives the group editor into its blocked-period panel; openFirstGroup must run
// first, because showWeek and cellColour work on the groupBlockPanel handle it leaves open.
class GroupBlocks : public MainWindowTest {
protected:
    // The group editor on the first branch, its first group's periods open.
    void openFirstGroup()
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
        // Each ring is set by value 1. GetIndexFromValue turns that value into the ring's index,
        // and the ASSERT_GE stops the helper when the ring has no such value.
        for (auto [control, value] : {std::pair{GROUPS_PROGRAM, 1}, {GROUPS_YEAR, 1}, {GROUPS_BRANCH, 1}}) {
            int index = -1;
            ASSERT_GE(GetIndexFromValue(groupsPanel, control, index, value), 0);
            ASSERT_EQ(uitest::chooseItem(groupsPanel, control, index), 0);
        }
        // Clicking column 1 of row 1 selects the first group, so GROUPS_EDIT opens that group's
        // blocks. A handle above 0 shows the panel was made.
        ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_EDIT), 0);
        ASSERT_GT(groupBlockPanel, 0);
        ASSERT_TRUE(uitest::panelVisible(groupBlockPanel));
    }
    void showWeek(int week)
    {
        // The week is typed into the date field and the slider is read back, so a week the panel
        // did not take fails here rather than in later cell clicks.
        ASSERT_EQ(uitest::typeText(groupBlockPanel, GROUPBLOCK_DATE, std::to_string(week)), 0);
        int shown = 0;
        GetCtrlVal(groupBlockPanel, GROUPBLOCK_WEEKSLIDE, shown);
        ASSERT_EQ(shown, week);
    }
    static int cellColour(int column, int row)
    {
        int colour = -1;
        GetTableCellAttribute(groupBlockPanel, GROUPBLOCK_TABLE, MakePoint(column, row), ATTR_TEXT_BGCOLOR, colour);
        return colour;
    }
};

}  // namespace

// Painted, confirmed in both editors, saved and read back; a lesson of the
// group in the blocked cell is then asked about.
TEST_F(GroupBlocks, BlocksReachTheDocumentWithTheGroupEditorsOk)
{
    openFirstGroup();
    std::string tip = uitest::toolTipText(groupBlockPanel, GROUPBLOCK_TABLE);
    EXPECT_EQ(tip, EGR_TABLE_TOOLTIP);
    showWeek(5);
    // Table cells are one above the grid's indices. Column 6, row 29 is read back as day 5, unit
    // 28, and the note typed at column 2, row 3 as notes[1][2].
    ASSERT_EQ(uitest::clickCell(groupBlockPanel, GROUPBLOCK_TABLE, 6, 29), 0);  // Saturday, unit 28
    EXPECT_EQ(cellColour(6, 29), blockedColor);
    ASSERT_EQ(uitest::setValueByUser(groupBlockPanel, GROUPBLOCK_NOTES_CB, 1), 0);
    ASSERT_EQ(uitest::editCell(groupBlockPanel, GROUPBLOCK_TABLE, 2, 3, "Excursion"), 0);
    uitest::savePanelPng(groupBlockPanel, mainWindowScreenshot("group_blocks_editor"));
    // Confirming discards the panel and zeroes its handle. The block stays out of group 1's
    // reservations until the group editor's own OK, which then enables Save.
    ASSERT_EQ(uitest::commit(groupBlockPanel, GROUPBLOCK_CONFIRM), 0);
    EXPECT_EQ(groupBlockPanel, 0) << "the panel is discarded at closing";
    EXPECT_EQ(getWeekGridCode(&getGroupById(1)->reservations, 5, 5, 28), 0) << "not before the group editor's OK";
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
    EXPECT_EQ(saveDimmed(), 0);

    // The save and reload show that the block and the note survive the file. The same cell in week
    // 4 stays free, so only the week shown was blocked.
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, 1), 0);
    const Group *group = getGroupById(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(getWeekGridCode(&group->reservations, 5, 5, 28), GRID_BLOCKED);
    EXPECT_EQ(getWeekGridCode(&group->reservations, 4, 5, 28), 0);
    const WeekGrid *notes = getWeekGridForWeek(&group->comments, 5);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->notes[1][2].value_or(""), "Excursion");

    // A lesson of a turn part with that group, in that cell of week 5.
    Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, 0));
    // Following index 0 down the course tree, the first turn part is given group 1. A new lesson
    // of it is prepared in the blocked cell and limited to week 5.
    CoursePart *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, 0));
    Turn *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, 0));
    TurnPart *turnPart = static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, 0));
    AddToIntListIN(&turnPart->groups, 1);
    prepareScheduleEntityForNew(course->id, turnPart->id, 0, 5, 28, 2);
    editedScheduleEntity.fromWeek = editedScheduleEntity.toWeek = 5;
    std::vector<ScheduleFinding> findings = collectScheduleConflicts(&editedScheduleEntity);
    bool asked = false;
    for (const ScheduleFinding &f : findings)
        asked = asked || std::string(f.messageKey) == "ESC_GROUP_BLOCKED";
    EXPECT_TRUE(asked);
    // Every question answered yes, so each is put in turn.
    for (std::size_t i = 0; i < findings.size(); i++)
        uitest::answerNextGeneric(1);
    // The log is cleared so only this check's popups are searched. With one yes queued per
    // finding, checkScheduleConflicts returns 1 and the blocked-group text is among the popups.
    uitest::clearPopupLog();
    EXPECT_EQ(checkScheduleConflicts(5, 28, 2, 5, 5), 1);
    bool shown = false;
    for (const uitest::PopupRecord &popup : uitest::popupLog())
        shown = shown || popup.text == ESC_GROUP_BLOCKED;
    EXPECT_TRUE(shown);
}

TEST_F(GroupBlocks, CancelKeepsTheListsAndAReopeningShowsWhatWasConfirmed)
{
    openFirstGroup();
    showWeek(10);
    ASSERT_EQ(uitest::clickCell(groupBlockPanel, GROUPBLOCK_TABLE, 1, 1), 0);
    ASSERT_EQ(uitest::commit(groupBlockPanel, GROUPBLOCK_CONFIRM), 0);

    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_EDIT), 0);
    showWeek(10);
    EXPECT_EQ(cellColour(1, 1), blockedColor) << "the first confirmation is shown";
    ASSERT_EQ(uitest::clickCell(groupBlockPanel, GROUPBLOCK_TABLE, 2, 1), 0);
    // Quitting leaves groupStaging with the first confirmation, cell 1,1 as day 0, unit 0, but not
    // the click at 2,1, which would be day 1.
    ASSERT_EQ(uitest::commit(groupBlockPanel, GROUPBLOCK_QUIT), 0);
    const Group *staged = findStagedGroup(groupStaging, 1);
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(getWeekGridCode(&staged->reservations, 10, 0, 0), GRID_BLOCKED);
    EXPECT_EQ(getWeekGridCode(&staged->reservations, 10, 1, 0), 0) << "cancelled";

    // The group editor's Cancel drops the confirmed blocks too.
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
    // After the group editor's Cancel, group 1 in the document has no block in week 10. Save stays
    // dimmed, so nothing marked the document changed.
    EXPECT_EQ(getWeekGridCode(&getGroupById(1)->reservations, 10, 0, 0), 0);
    EXPECT_EQ(saveDimmed(), 1);
}
