/*
 * Handles the main window's commands around the grid: choosing the week by slider or typed date,
 * reordering rooms, tool tips, help and the web link. Both week callbacks end in refreshWorkspace,
 * so the grid is rebuilt for whatever week the slider then shows. updateWeekSlider keeps the
 * slider and its date label in step. MoveRoomCallback keeps the selector ring, roomArray and the
 * main window's room ring in one order.
 */
#include "ui/workspacecommands.h"
#include "ui/datecheck.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/calendar.h"
#include "model/records.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/workspace.h"
#include "ui/filecommands.h"
#include "ui/help.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"
#include "platform/toolbox.h"

void updateWeekSlider(int panel, int weekLabelControl, int sliderControl, int week)
{
    SetCtrlVal(panel, sliderControl, week);
    int firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
    // getWeekBounds gives the day and month of the week's first and last day; snprintf cuts the
    // label at 63 characters.
    getWeekBounds(week, &firstDay, &firstMonth, &lastDay, &lastMonth);
    char label[64];
    std::snprintf(label, sizeof label, "%d.%d. - %d.%d.  (%d)", firstDay, firstMonth, lastDay, lastMonth, week);
    SetCtrlVal(panel, weekLabelControl, label);
}

void refreshRoomAndTutorLists()
{
    fillRoomLists();
    fillTutorList();
}

void setMainToolTips()
{
    // Tips hold pointers to the language texts. The year control's tip is a fixed string, not one
    // of the language texts.
    struct Tip {
        int control;
        const std::string *text;
    };
    static const std::string yearTip = "Izbira letnika";
    const Tip tips[] = {{WORKSPACE_RING, &MAIN_VIEW_TOOLTIP},   {WORKSPACE_ROOM, &MAIN_ROOM_TOOLTIP},
                        {WORKSPACE_TUTOR, &MAIN_TUTOR_TOOLTIP}, {WORKSPACE_GROUP, &MAIN_GROUP_TOOLTIP},
                        {WORKSPACE_YEAR, &yearTip},             {WORKSPACE_TABLE, &MAIN_TABLE_TOOLTIP}};
    for (const Tip &tip : tips) {
        SetCtrlToolTipAttribute(workspacePanel, tip.control, CTRL_TOOLTIP_ATTR_ENABLE, 1);
        SetCtrlToolTipAttribute(workspacePanel, tip.control, CTRL_TOOLTIP_ATTR_TEXT, *tip.text);
    }
    // The tutor panel's table is set on its own, outside the main window's list.
    SetCtrlToolTipAttribute(tutorPanel, TUTOR_TABLE, CTRL_TOOLTIP_ATTR_ENABLE, 1);
    SetCtrlToolTipAttribute(tutorPanel, TUTOR_TABLE, CTRL_TOOLTIP_ATTR_TEXT, MAIN_TUTOR_ROOM_TABLE_TOOLTIP);
}

int WeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    // The week is read back from the selection through getSelectedWeek, and the typed date box is
    // emptied before the grid is rebuilt.
    updateWeekSlider(panel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, getSelectedWeek());
    SetCtrlVal(panel, WORKSPACE_DATE, "");
    refreshWorkspace();
    return 0;
}

int DateInputCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::string text;
    // A date that fails the check, or lies in no week (week below 1), leaves the slider where it
    // was; the grid is rebuilt either way.
    if (checkDateInput(panel, WORKSPACE_DATE, text) == 0) {
        int week = weekOfDateInput(text);
        if (week >= 1)
            updateWeekSlider(panel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, week);
    }
    refreshWorkspace();
    return 0;
}

int MoveRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int index = -1;
    GetCtrlIndex(panel, ROOM_SEL_RING, index);
    // UP swaps with index - 1 and DOWN with index + 1, since other = index - step. UP needs an
    // index above 0. DOWN needs a selection and a room below it. For example, DOWN at index 2 of 5
    // rooms swaps items 2 and 3 and selects 3.
    int step = control == ROOM_SEL_UP ? 1 : -1;
    bool canMove = control == ROOM_SEL_UP ? index > 0 : index >= 0 && index < roomCount - 1;
    if (canMove) {
        int other = index - step;
        std::string label, otherLabel;
        int value = 0, otherValue = 0;
        GetLabelFromIndex(panel, ROOM_SEL_RING, index, label);
        GetValueFromIndex(panel, ROOM_SEL_RING, index, value);
        GetLabelFromIndex(panel, ROOM_SEL_RING, other, otherLabel);
        GetValueFromIndex(panel, ROOM_SEL_RING, other, otherValue);
        // Labels and values trade places in the ring, and the selection follows the moved room.
        ReplaceListItem(panel, ROOM_SEL_RING, index, otherLabel, otherValue);
        ReplaceListItem(panel, ROOM_SEL_RING, other, label, value);
        SetCtrlIndex(panel, ROOM_SEL_RING, other);
        swapRooms(&roomArray[other], &roomArray[index]);
        // The new order is part of the document, and the main window's ring
        // shows the rooms in that order too.
        int shown = 0;
        // The main ring is rebuilt from roomArray, and the room it showed is found again by its id
        // value. If that id is not found, no index is set.
        GetCtrlVal(workspacePanel, WORKSPACE_ROOM, shown);
        ClearListCtrl(workspacePanel, WORKSPACE_ROOM);
        for (int i = 0; i < roomCount; i++)
            InsertListItem(workspacePanel, WORKSPACE_ROOM, -1, roomArray[i].name, roomArray[i].id);
        int shownIndex = -1;
        if (GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, shownIndex, shown) >= 0)
            SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, shownIndex);
        setDocumentModified(1);
    }
    // Focus returns to the ring after every commit, whether a room moved or not.
    SetActiveCtrl(panel, ROOM_SEL_RING);
    return 0;
}

void HelpContentCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    openHelpContents(uiLanguage);
}

int TulvoLinkCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Only a left click opens the page in the default browser; other events do nothing.
    if (event == EVENT_LEFT_CLICK)
        InetLaunchDefaultWebBrowser(webPageAddress());
    return 0;
}

int RoomBlockTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT) {
        int index = 0;
        GetCtrlIndex(panel, control, index);
    }
    return 0;
}
