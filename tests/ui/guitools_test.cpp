/*
 * Tests the list and table helpers on real panels that the fixture loads: sorted insertion into a
 * ring control, clearing table cells, copying cells or only their backgrounds between tables, and
 * removing all rows. Each test reads back what a helper left in the control with the same toolkit
 * getters, so a wrong cell, colour, line or text shows up as a differing value. SetUp loads four
 * panels before every test, and TearDown discards each handle above zero, so no test sees
 * another's panel state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ctrlread.h"
#include "panels/izberi_izvajalec.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "panels/workspace.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "uifixture.h"

namespace {

using Item = ListItem;

} // namespace

class ListsAndTables : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        listPanel = LoadPanel(0, "izberi_izvajalec.uir", TUTOR_SEL);
        gridPanel = LoadPanel(0, "workspace.uir", WORKSPACE);
        printPanel = LoadPanel(0, "printhelp.uir", PRINTHELP);
        printSatPanel = LoadPanel(0, "printhelpwsat.uir", PRINTHELPS);
        // The asserts come only after all four loads, so every handle that loaded is stored before
        // a failed assert ends SetUp, and gtest still runs TearDown to discard them.
        ASSERT_GT(listPanel, 0);
        ASSERT_GT(gridPanel, 0);
        ASSERT_GT(printPanel, 0);
        ASSERT_GT(printSatPanel, 0);
    }
    void TearDown() override {
        // Only positive handles name a loaded panel; a failed load or a handle left at its initial
        // 0 is skipped.
        for (int panel : {listPanel, gridPanel, printPanel, printSatPanel})
            if (panel > 0) DiscardPanel(panel);
        UiTest::TearDown();
    }
    // Zero means not loaded; SetUp replaces each value with the handle LoadPanel returns.
    int listPanel = 0, gridPanel = 0, printPanel = 0, printSatPanel = 0;
};

// Items with equal labels must stay in the order they arrived: in the first case B,1 is inserted
// before B,4, so it must be listed first even though B was inserted both first and last.
TEST_F(ListsAndTables, SortedInsertionKeepsEqualLabelsInArrivalOrder) {
    struct Case {
        std::vector<Item> inserted;
        std::vector<Item> expected;
    } cases[] = {
        {{{"B", 1}, {"A", 2}, {"C", 3}, {"B", 4}}, {{"A", 2}, {"B", 1}, {"B", 4}, {"C", 3}}},
        {{{"M", 1}, {"C", 2}}, {{"C", 2}, {"M", 1}}},
        {{{"M", 1}, {"M", 2}}, {{"M", 1}, {"M", 2}}},
        {{{"M", 1}, {"X", 2}}, {{"M", 1}, {"X", 2}}},
        // the program's collation: lower case first, č between c and d
        {{{"dan", 1}, {"\xE8" "as", 2}, {"cvet", 3}, {"Adam", 4}, {"zebra", 5}},
         {{"cvet", 3}, {"\xE8" "as", 2}, {"dan", 1}, {"zebra", 5}, {"Adam", 4}}},
        {{{"e", 1}, {"a", 2}, {"d", 3}, {"b", 4}, {"c", 5}, {"a", 6}, {"e", 7}},
         {{"a", 2}, {"a", 6}, {"b", 4}, {"c", 5}, {"d", 3}, {"e", 1}, {"e", 7}}},
    };
    for (const Case &c : cases) {
        // The ring is emptied for each case so that items left from an earlier case take no part
        // in the ordering.
        ClearListCtrl(listPanel, TUTOR_SEL_RING);
        for (const Item &item : c.inserted) zmoInsertListItem(listPanel, TUTOR_SEL_RING, item.label, item.value);
        EXPECT_EQ(listItems(listPanel, TUTOR_SEL_RING), c.expected);
    }
}

// Here the values are pointers, not ints; the labels sort as Kos, Novak, Zupan, which are records
// 1, 0 and 2, so each index must return the address inserted with its label.
TEST_F(ListsAndTables, SortedInsertionOfRecordReferences) {
    int records[3] = {};
    ClearListCtrl(listPanel, TUTOR_SEL_RING);
    zmoInsertListItem(listPanel, TUTOR_SEL_RING, "Novak", &records[0]);
    zmoInsertListItem(listPanel, TUTOR_SEL_RING, "Kos", &records[1]);
    zmoInsertListItem(listPanel, TUTOR_SEL_RING, "Zupan", &records[2]);
    const int expected[] = {1, 0, 2};
    for (int i = 0; i < 3; i++) {
        void *value = nullptr;
        GetValueFromIndex(listPanel, TUTOR_SEL_RING, i, value);
        EXPECT_EQ(value, &records[expected[i]]);
    }
}

// Rows 1 to 3 of column 2 get text, the occupied colour and a line under them; after
// clearTableData the table must have 30 rows, and those cells must be empty and transparent.
TEST_F(ListsAndTables, ClearTableDataEmptiesCellsAndMarksHourLines) {
    for (int row = 1; row <= 3; row++) {
        SetTableCellVal(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), "lesson");
        SetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), ATTR_TEXT_BGCOLOR, occupiedColor);
        SetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), ATTR_CELL_LINE_UNDER, 1);
    }
    clearTableData(gridPanel, WORKSPACE_TABLE);
    int rows = 0;
    GetNumTableRows(gridPanel, WORKSPACE_TABLE, rows);
    EXPECT_EQ(rows, 30);
    for (int row = 1; row <= 3; row++) {
        // The variables start with values unlike the expected ones, so a getter that writes
        // nothing makes the check fail.
        std::string text = "x";
        int color = 0, line = -1;
        GetTableCellVal(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), text);
        GetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), ATTR_TEXT_BGCOLOR, color);
        GetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(2, row), ATTR_CELL_LINE_UNDER, line);
        EXPECT_EQ(text, "");
        EXPECT_EQ(color, VAL_TRANSPARENT);
        // After the clear, row 2 is the only one of the three with a line under it; rows 1 and 3
        // lose the line this test gave them.
        EXPECT_EQ(line, row == 2 ? 1 : 0) << row;
    }
}

// Cell (1,4) holds 300 characters, but the copy into the print table reads back as 255, so the
// text is cut to what the destination cell holds; its colour and both lines are still copied.
TEST_F(ListsAndTables, CopyCellsCarriesColoursLinesAndTextAsFarAsTheDestinationReaches) {
    const std::string longText(300, 'w');
    SetTableCellVal(gridPanel, WORKSPACE_TABLE, MakePoint(1, 4), longText);
    SetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(1, 4), ATTR_TEXT_BGCOLOR, overOccupiedColor);
    SetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(1, 4), ATTR_CELL_LINE_UNDER, 1);
    SetTableCellAttribute(gridPanel, WORKSPACE_TABLE, MakePoint(1, 4), ATTR_CELL_LINE_RIGHT, 0);
    // Column 6 is read back only from the second print panel's table, after the copy into it.
    SetTableCellVal(gridPanel, WORKSPACE_TABLE, MakePoint(6, 2), "Saturday lesson");

    copyCells(printPanel, PRINTHELP_TABLE, gridPanel, WORKSPACE_TABLE);
    copyCells(printSatPanel, PRINTHELPS_TABLE, gridPanel, WORKSPACE_TABLE);

    std::string text;
    int color = 0, line = -1, lineRight = -1;
    GetTableCellVal(printPanel, PRINTHELP_TABLE, MakePoint(1, 4), text);
    GetTableCellAttribute(printPanel, PRINTHELP_TABLE, MakePoint(1, 4), ATTR_TEXT_BGCOLOR, color);
    GetTableCellAttribute(printPanel, PRINTHELP_TABLE, MakePoint(1, 4), ATTR_CELL_LINE_UNDER, line);
    GetTableCellAttribute(printPanel, PRINTHELP_TABLE, MakePoint(1, 4), ATTR_CELL_LINE_RIGHT, lineRight);
    EXPECT_EQ(text, std::string(255, 'w'));
    EXPECT_EQ(color, overOccupiedColor);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(lineRight, 0);
    // Cell (2,4) was not set in this test, so its right line of 1 comes from the print panel's
    // file and is still there after the copy.
    GetTableCellAttribute(printPanel, PRINTHELP_TABLE, MakePoint(2, 4), ATTR_CELL_LINE_RIGHT, lineRight);
    EXPECT_EQ(lineRight, 1) << "the panel file's line at the day's right";
    GetTableCellVal(printSatPanel, PRINTHELPS_TABLE, MakePoint(6, 2), text);
    EXPECT_EQ(text, "Saturday lesson");

    // copyBackground copies colours only: the second workspace table gets the over-occupied colour
    // at (1,4), but its text stays empty.
    copyBackground(gridPanel, WORKSPACE_TABLE_2, gridPanel, WORKSPACE_TABLE);
    GetTableCellAttribute(gridPanel, WORKSPACE_TABLE_2, MakePoint(1, 4), ATTR_TEXT_BGCOLOR, color);
    EXPECT_EQ(color, overOccupiedColor);
    GetTableCellVal(gridPanel, WORKSPACE_TABLE_2, MakePoint(1, 4), text);
    EXPECT_EQ(text, "") << "copyBackground leaves the texts";
}

TEST_F(ListsAndTables, ClearingRowsLeavesTheColumns) {
    // Both helpers go through the same steps: two rows are added, the table is cleared, and then
    // it is cleared again while empty; each time the rows must be 0 and all 6 columns must remain.
    for (auto clear : {clearTable, tuvDeleteTable}) {
        InsertTableRows(gridPanel, WORKSPACE_TABLE, -1, 2);
        clear(gridPanel, WORKSPACE_TABLE);
        int rows = -1, columns = -1;
        GetNumTableRows(gridPanel, WORKSPACE_TABLE, rows);
        GetNumTableColumns(gridPanel, WORKSPACE_TABLE, columns);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(columns, 6);
        clear(gridPanel, WORKSPACE_TABLE); // on an empty table: nothing happens
        GetNumTableRows(gridPanel, WORKSPACE_TABLE, rows);
        EXPECT_EQ(rows, 0);
    }
}
