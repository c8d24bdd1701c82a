// Printing, the week controls and the room order of the main window.
#include <fstream>

#include "mainwinfixture.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/izberi_prostor.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

namespace {

class WorkspaceCommands : public MainWindowTest {};

int sliderWeek()
{
    int week = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, week);
    return week;
}

}  // namespace

TEST_F(WorkspaceCommands, PrintCopiesTheGridUnderTheObjectsName)
{
    struct Case {
        int saturdays;
        int panel;
        int title, table, columns;
    } cases[] = {{0, printHelpPanel, PRINTHELP_TITLE, PRINTHELP_TABLE, 5},
                 {1, printHelpSatPanel, PRINTHELPS_TITLE, PRINTHELPS_TABLE, 6}};
    int room = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, room);
    std::string name = getRoomById(roomArray, roomCount, room)->name;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saturdays);
        printSaturdays = c.saturdays;
        // Printing to a file is slow; once is enough, the other is cancelled
        // in the print dialog after the panel is prepared.
        std::string pdf = c.saturdays == 0 ? path("print.pdf") : std::string();
        uitest::answerNextPrint(pdf);
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_PRINT), 0);
        std::string header;
        GetCtrlVal(c.panel, c.title, header);
        EXPECT_EQ(header, name);
        int columns = 0;
        GetNumTableColumns(c.panel, c.table, columns);
        EXPECT_EQ(columns, c.columns);
        // The grid's colours and texts, as far as the print table reaches.
        for (int d = 0; d < 6; d++)
            for (int u = 0; u < 30; u++)
                for (int i = 0; i < cellScheduleCount[d][u]; i++) {
                    if (d + 1 > c.columns)
                        continue;
                    int color = -1;
                    GetTableCellAttribute(c.panel, c.table, MakePoint(d + 1, u + 1), ATTR_TEXT_BGCOLOR, color);
                    EXPECT_EQ(color, cellColor(WORKSPACE_TABLE, d + 1, u + 1));
                }
        if (!pdf.empty()) {
            std::ifstream printed(pdf, std::ios::binary);
            std::string start(4, '\0');
            printed.read(start.data(), 4);
            EXPECT_EQ(start, "%PDF");
        }
    }
    EXPECT_FALSE(uitest::waitCursorOn());
}

TEST_F(WorkspaceCommands, PrintHeaderNamesEachViewsObject)
{
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_TUTOR);
    int tutor = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_TUTOR, tutor);
    const Tutor *t = getTutorById(tutor);
    setPrintHeader(printHelpPanel, PRINTHELP_TITLE);
    std::string header;
    GetCtrlVal(printHelpPanel, PRINTHELP_TITLE, header);
    EXPECT_EQ(header, std::string(t->name) + " " + t->surname);

    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_STUDENT);
    ClearListCtrl(workspacePanel, WORKSPACE_STUDENT);  // no student to name
    setPrintHeader(printHelpPanel, PRINTHELP_TITLE);
    GetCtrlVal(printHelpPanel, PRINTHELP_TITLE, header);
    EXPECT_EQ(header, "");
}

TEST_F(WorkspaceCommands, TheSliderAndTheTypedWeekOrDateChooseTheWeek)
{
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, 7), 0);
    EXPECT_EQ(getSelectedWeek(), 7);
    std::string label;
    GetCtrlVal(workspacePanel, WORKSPACE_WEEK, label);
    EXPECT_NE(label.find("  (7)"), std::string::npos) << label;

    struct Case {
        const char *typed;
        int week;           // expected afterwards
        const char *error;  // message shown, or nullptr
    } cases[] = {
        {"52", 52, nullptr}, {"0", 52, "week"}, {"53", 52, "week"}, {"abc", 52, "week"}, {"3", 3, nullptr},
        {"31.4.", 3, "day"}, {"12abc", 3, "week"}, {"5.", 3, "month"}, {"5.x", 3, "month"}, {"1.13.", 3, "month"},
        {"29.9.", 1, nullptr}, {"10", 10, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::typeText(workspacePanel, WORKSPACE_DATE, c.typed), 0);
        EXPECT_EQ(sliderWeek(), c.week);
        if (c.error == nullptr) {
            EXPECT_TRUE(uitest::popupLog().empty());
        } else {
            ASSERT_EQ(uitest::popupLog().size(), 1u);
            const std::string error = c.error;
            // April has 30 days; the message names the limit.
            const std::string expected = error == "week"    ? DTU_WRONG_WEEK
                                         : error == "month" ? DTU_WRONG_MONTH
                                                            : formatMessage(DTU_WRONG_DAY, 30);
            EXPECT_EQ(uitest::popupLog()[0].text, expected);
        }
        std::string kept;
        GetCtrlVal(workspacePanel, WORKSPACE_DATE, kept);
        EXPECT_EQ(kept, c.typed);
    }
}

TEST_F(WorkspaceCommands, MovingARoomChangesTheOrderAndMarksTheDocument)
{
    ASSERT_GE(roomCount, 3);
    // Through the buttons as the room list binds them.
    DisplayPanel(roomSelPanel);
    fillRoomLists();
    int first = roomArray[0].id, second = roomArray[1].id;

    SetCtrlIndex(roomSelPanel, ROOM_SEL_RING, 0);
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_UP), 0);  // the first cannot go up
    EXPECT_EQ(roomArray[0].id, first);
    EXPECT_EQ(saveDimmed(), 1);

    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DOWN), 0);
    EXPECT_EQ(roomArray[0].id, second);
    EXPECT_EQ(roomArray[1].id, first);
    int index = -1, value = 0;
    GetCtrlIndex(roomSelPanel, ROOM_SEL_RING, index);
    GetValueFromIndex(roomSelPanel, ROOM_SEL_RING, 1, value);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value, first);
    GetValueFromIndex(workspacePanel, WORKSPACE_ROOM, 0, value);
    EXPECT_EQ(value, second);  // the main window's ring follows
    EXPECT_EQ(saveDimmed(), 0);  // exit now asks before the new order is lost

    SetCtrlIndex(roomSelPanel, ROOM_SEL_RING, roomCount - 1);
    int last = roomArray[roomCount - 1].id;
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DOWN), 0);
    EXPECT_EQ(roomArray[roomCount - 1].id, last);
}
