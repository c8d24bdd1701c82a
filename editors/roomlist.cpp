// The room list ROOM_SEL: the rooms in array order (the order the document
// and every room list keep), with adding, opening and deleting. Moving a
// room up or down is the main window's command.
#include "editors/roomeditor.h"

#include "editors/listitems.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_prostor.h"
#include "panels/prostor.h"
#include "panels/workspace.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

void dimRoomSelButtons(int dim)
{
    for (int control : {ROOM_SEL_EDIT, ROOM_SEL_DELETE})
        SetCtrlAttribute(roomSelPanel, control, ATTR_DIMMED, dim ? 1 : 0);
}

void SelectRoomCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    dimRoomSelButtons(roomCount < 1 ? 1 : 0);
    InstallPopup(roomSelPanel);
    SetActiveCtrl(roomSelPanel, ROOM_SEL_RING);
}

int AddRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (newRoom() == 0) {
        InstallPopup(roomPanel);
        SetActiveCtrl(roomPanel, ROOM_NAME);
    }
    return 0;
}

int EditRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Enter on the list opens the highlighted item, as its double click
    // and the Edit button do.
    const bool enterOnList = event == EVENT_KEYPRESS && eventData1 == KEY_ENTER && control == ROOM_SEL_RING;
    if (event != EVENT_COMMIT && !enterOnList)
        return 0;
    int id = 0;
    if (currentItemValue(roomSelPanel, ROOM_SEL_RING, id) >= 0 && openRoom(id) == 0)
        InstallPopup(roomPanel);
    return enterOnList ? 1 : 0;
}

int DeleteRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int id = -1;
    const int index = currentItemValue(roomSelPanel, ROOM_SEL_RING, id);
    if (index < 0 || id < 0)
        return 0;
    if (!askYesNoKeepingWork(DELETE_TITLE, ERO_DELETE_TEXT))
        return 0;

    DeleteListItem(roomSelPanel, ROOM_SEL_RING, index, 1);
    int ringIndex = -1;
    if (GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, ringIndex, id) >= 0 && ringIndex >= 0)
        DeleteListItem(workspacePanel, WORKSPACE_ROOM, ringIndex, 1);
    deleteRoomEverywhere(id);
    setDocumentModified(1);
    refreshWorkspace();
    dimRoomSelButtons(roomCount < 1 ? 1 : 0);
    return 0;
}
