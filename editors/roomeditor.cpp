/*
 * Edits one room through the working copy editedRoom: newRoom or openRoom fills it, loadRoomEditor
 * shows it, and storeRoom checks the screen and writes it back with writeBackRoom. The week table
 * of reserved periods is driven by the shared block editor, which roomBlocks describes once and
 * hands to each week callback. At load, watchRoomScreen takes a snapshot of the name, seats,
 * strict box and property ticks, and the close guard compares the screen with it. roomEditMode
 * tells storeRoom whether the copy is still new; after the first store it becomes existing.
 */
#include "editors/roomeditor.h"

#include <string>
#include <vector>

#include "editors/blockedperiods.h"
#include "editors/listitems.h"
#include "model/coursetree.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_prostor.h"
#include "panels/prostor.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/filecommands.h"
#include "ui/help.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

// The working copy; the room array only changes when storeRoom reaches writeBackRoom.
Room editedRoom;
int roomEditMode = ROOM_EDIT_NEW;
BlockWeekBuffer roomWeekBuffer;
// 1 while the week table shows notes; takeNotesModeFromScreen carries it over from the checkbox at
// each opening.
int roomNotesMode = 0;

namespace {

// The fields as the screen showed them when it was filled: what the
// planner changed since is held until OK or Cancel.
struct RoomFields {
    std::string name;
    int seats = 0, strict = 0;
    std::vector<int> properties;
    // Properties compare as vectors, element by element and in order.
    bool operator!=(const RoomFields &o) const
    {
        return name != o.name || seats != o.seats || strict != o.strict || properties != o.properties;
    }
};
RoomFields roomFieldsShown;

RoomFields readRoomFields()
{
    RoomFields fields;
    GetCtrlVal(roomPanel, ROOM_NAME, fields.name);
    GetCtrlVal(roomPanel, ROOM_SEATS, fields.seats);
    GetCtrlVal(roomPanel, ROOM_STRICT, fields.strict);
    fields.properties = checkedItemValues(roomPanel, ROOM_PROPERTIES);
    return fields;
}

// The close guard: 1 when the name, seats, strict box or ticks differ from the snapshot.
int roomScreenHoldsChanges()
{
    return readRoomFields() != roomFieldsShown ? 1 : 0;
}

void watchRoomScreen()
{
    // This must follow loadRoomEditor, so the snapshot is what the filled screen shows and an
    // untouched screen is not held.
    roomFieldsShown = readRoomFields();
    forgetUnconfirmedChanges(roomPanel);
    setCloseGuard(roomPanel, roomScreenHoldsChanges);
}

// Item i of the block type reserves for code i + 1 (regular, part-time,
// postgraduate students, other use).
int roomPaintCode()
{
    int index = 0;
    GetCtrlIndex(roomPanel, ROOM_BLOCKTYPE, index);
    // Any index outside the block type's items falls back to the first, so a failed read paints
    // code 1; index 2 gives code 3.
    if (index < 0 || index > GRID_OTHER_USE - 1)
        index = 0;
    return index + 1;
}

// At every showing of a week the strict box and the property ticks follow
// the working copy. Ticks are only added: one the planner removed comes
// back while the working copy still holds the property.
void showRoomSettings()
{
    SetCtrlVal(roomPanel, ROOM_STRICT, editedRoom.strict ? 1 : 0);
    int count = 0;
    GetNumListItems(roomPanel, ROOM_PROPERTIES, count);
    for (int i = 0; i < count; i++) {
        int id = 0;
        GetValueFromIndex(roomPanel, ROOM_PROPERTIES, i, id);
        if (IntListContains(&editedRoom.room_properties, id))
            CheckListItem(roomPanel, ROOM_PROPERTIES, i, 1);
    }
}

const BlockEditorScreen &roomBlocks()
{
    // Built once, on first use. The panel goes in as a pointer and the lesson cells read
    // editedRoom.id at each call, so one description serves every room and every loading of the
    // panel.
    static const BlockEditorScreen screen = [] {
        BlockEditorScreen s;
        s.panel = &roomPanel;
        s.controls.table = ROOM_TABLE;
        s.controls.notesCheckbox = ROOM_NOTES_CB;
        s.controls.date = ROOM_DATE;
        s.controls.weekLabel = ROOM_WEEK;
        s.controls.weekSlider = ROOM_WEEKSLIDE;
        s.controls.distChoice = ROOM_BLK_DIST_TYPE;
        s.controls.distFrom = ROOM_DIST_FROM;
        s.controls.distTo = ROOM_DIST_TO;
        s.controls.dimmedInNotesMode = {ROOM_BLOCKTYPE,    ROOM_TEXTMSG,          ROOM_ALLOCATED_L,
                                        ROOM_ALLOCATED_C,  ROOM_OVERALLOCATED_L, ROOM_OVERALLOCATED_C};
        s.buffer = &roomWeekBuffer;
        s.notesMode = &roomNotesMode;
        s.distributeTitle = &WARNING_TITLE;
        s.paintCode = roomPaintCode;
        s.markLessons = paintRoomScheduledLessons;
        s.lessonCells = [](int week) { return roomLessonCells(editedRoom.id, week); };
        s.afterShow = showRoomSettings;
        return s;
    }();
    return screen;
}

void takeNotesModeFromScreen()
{
    int on = 0;
    GetCtrlVal(roomPanel, ROOM_NOTES_CB, on);
    // Any nonzero reading counts as on; each opening takes what the checkbox last showed.
    roomNotesMode = on ? 1 : 0;
}

void tellRoomsFull()
{
    showMessage(ERROR_TITLE, formatMessage(ERO_TOO_MANY_ROOMS, ROOM_CAPACITY));
}

}  // namespace

void paintRoomScheduledLessons(int panel, int table, int week)
{
    // Marks the cells of lessons already placed in this room in the given week.
    markLessonCells(panel, table, roomLessonCells(editedRoom.id, week));
}

void showRoomWeek()
{
    showBlockWeek(roomBlocks());
}

int newRoom()
{
    // Any refusal code other than EDIT_REFUSED_NO_ID is reported as a full room array, and the
    // screen is left as it was.
    if (int refused = prepareNewRoom(&editedRoom); refused != 0) {
        if (refused == EDIT_REFUSED_NO_ID)
            tellNoFreeId();
        else
            tellRoomsFull();
        return -1;
    }
    // Add Next only serves new rooms; openRoom hides it.
    SetCtrlAttribute(roomPanel, ROOM_ADD_NEXT, ATTR_VISIBLE, 1);
    takeNotesModeFromScreen();
    roomEditMode = ROOM_EDIT_NEW;
    loadRoomEditor();
    watchRoomScreen();
    return 0;
}

int openRoom(int roomId)
{
    // An unknown id changes nothing, not even the working copy.
    const Room *room = getRoomById(roomArray, roomCount, roomId);
    if (!room)
        return -1;
    SetCtrlAttribute(roomPanel, ROOM_ADD_NEXT, ATTR_VISIBLE, 0);
    takeNotesModeFromScreen();
    roomEditMode = ROOM_EDIT_EXISTING;
    copyRoom(&editedRoom, room);
    loadRoomEditor();
    watchRoomScreen();
    return 0;
}

void fillRoomPropertyList()
{
    // Clearing the list unticks every item; the ticks come from showRoomSettings when the week is
    // shown.
    ClearListCtrl(roomPanel, ROOM_PROPERTIES);
    for (int i = 0; i < roomProperties.count; i++) {
        const PropertyEntry &property = roomProperties.entries[i];
        InsertListItem(roomPanel, ROOM_PROPERTIES, -1, property.name ? property.name : "", property.id);
    }
}

void loadRoomEditor()
{
    SetCtrlVal(roomPanel, ROOM_NAME, editedRoom.name);
    SetCtrlVal(roomPanel, ROOM_SEATS, editedRoom.num_of_seats);
    loadBlockEditor(roomBlocks(), &editedRoom.reservations, &editedRoom.comments);
    // The property list is filled before the week is shown, because showRoomSettings, the screen's
    // afterShow, ticks its items.
    fillRoomPropertyList();
    showRoomWeek();
}

int storeRoom()
{
    // Typed letters and open cells are confirmed first; either refusal keeps the screen and stores
    // nothing.
    if (confirmTypedLetters(roomPanel) != 0 || confirmCellsLeftOpen(roomBlocks()) != 0)
        return 1;
    std::string name;
    int seats = 0, strict = 0;
    GetCtrlVal(roomPanel, ROOM_NAME, name);
    GetCtrlVal(roomPanel, ROOM_SEATS, seats);
    GetCtrlVal(roomPanel, ROOM_STRICT, strict);
    // The strict value reaches the working copy even when a later check refuses the store;
    // StrictUseCheckboxCallback has already put it there anyway.
    editedRoom.strict = strict ? 1 : 0;
    // A name that is empty or holds only spaces and tabs finds no other character, gives npos and
    // is refused.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        showMessage(ERROR_TITLE, ERO_NO_NAME);
        SetActiveCtrl(roomPanel, ROOM_NAME);
        return 1;
    }
    // Only a new room is checked for a free place in the array.
    if (roomEditMode == ROOM_EDIT_NEW && !canAddRoom()) {
        tellRoomsFull();
        return 1;
    }
    setFixedText(editedRoom.name, name);
    editedRoom.num_of_seats = seats;
    // The properties are rebuilt from the ticks, in list order, replacing the old set.
    ClearIntList(&editedRoom.room_properties);
    for (int id : checkedItemValues(roomPanel, ROOM_PROPERTIES))
        AddToIntListIN(&editedRoom.room_properties, id);
    // On a refusal here, the name, seats and properties are already in the working copy, but
    // nothing is written back.
    if (storeBlockEditor(roomBlocks(), &editedRoom.reservations, &editedRoom.comments) != 0)
        return 1;
    if (writeBackRoom(&editedRoom, roomEditMode == ROOM_EDIT_NEW) < 0) {
        tellRoomsFull();
        return 1;
    }
    // Stored once: a second store of the same working copy changes it.
    roomEditMode = ROOM_EDIT_EXISTING;

    // The lists are refilled and both rings select the stored room; the list's Edit and Delete
    // buttons are dimmed only when no room exists.
    fillRoomLists();
    SetCtrlVal(roomSelPanel, ROOM_SEL_RING, editedRoom.id);
    SetCtrlVal(workspacePanel, WORKSPACE_ROOM, editedRoom.id);
    dimRoomSelButtons(roomCount < 1 ? 1 : 0);
    setDocumentModified(1);
    return 0;
}

int ConfirmRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // A refused store leaves the editor open with what was typed.
    if (event != EVENT_COMMIT || storeRoom() != 0)
        return 0;
    RemovePopup(roomPanel);
    refreshWorkspace();
    return 0;
}

// The room editor's panel: Enter in the name or the seats presses OK, as
// in the tutor editor; in the week table it stays the table's, the date
// field's its own check. F1 and the close box as on every editor.
int ProstorCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_CLOSE)
        return closeRefused(panel);
    int focus = 0;
    GetActiveCtrl(panel, focus);
    // Enter presses OK only from the name or seats field; returning 1 then swallows the key.
    const bool textField = focus == ROOM_NAME || focus == ROOM_SEATS;
    if (textField && enterPressesButton(panel, event, eventData1, {{ROOM_CONFIRM, ConfirmRoomCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

int AddNextRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || storeRoom() != 0)
        return 0;
    refreshWorkspace();
    if (newRoom() != 0) {
        // The room on screen is stored; there is no place for another one.
        RemovePopup(roomPanel);
        return 0;
    }
    SetActiveCtrl(roomPanel, ROOM_NAME);
    return 0;
}

int QuitRoomScreenCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Nothing is stored; the working copy is left as it is and is refilled at the next opening.
    if (event == EVENT_COMMIT)
        RemovePopup(roomPanel);
    return 0;
}

int StrictUseCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    int strict = 0;
    GetCtrlVal(roomPanel, ROOM_STRICT, strict);
    // The working copy takes the box's value at once, because the week redraw below sets the box
    // from editedRoom.strict through showRoomSettings.
    editedRoom.strict = strict ? 1 : 0;
    showRoomWeek();
    return 0;
}

int EditRoomDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Each week control forwards to the shared block editor with this room's description.
    return blockDateCallback(roomBlocks(), event);
}

int EditRoomWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    return blockWeekslideCallback(roomBlocks(), event);
}

int RoomTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return blockTableCallback(roomBlocks(), event, eventData1, eventData2);
}

int RoomsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    return blockNotesCallback(roomBlocks(), event);
}

int RoomBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                      int eventData2)
{
    return blockDistChoiceCallback(roomBlocks(), event);
}

int RoomDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    return blockDistributeCallback(roomBlocks(), event);
}

void registerRoomEditorCallbacks()
{
    // The list's callbacks, defined in roomlist.cpp, are registered here together with the
    // editor's.
    REGISTER_CALLBACK(SelectRoomCallback);
    REGISTER_CALLBACK(AddRoomCallback);
    REGISTER_CALLBACK(EditRoomCallback);
    REGISTER_CALLBACK(DeleteRoomCallback);
    REGISTER_CALLBACK(ConfirmRoomCallback);
    REGISTER_CALLBACK(ProstorCallback);
    REGISTER_CALLBACK(AddNextRoomCallback);
    REGISTER_CALLBACK(QuitRoomScreenCallback);
    REGISTER_CALLBACK(StrictUseCheckboxCallback);
    REGISTER_CALLBACK(EditRoomDateCallback);
    REGISTER_CALLBACK(EditRoomWeekslideCallback);
    REGISTER_CALLBACK(RoomTableCallback);
    REGISTER_CALLBACK(RoomsNotesCheckboxCallback);
    REGISTER_CALLBACK(RoomBlockDistributionTypeCallback);
    REGISTER_CALLBACK(RoomDistributeBlocksCallback);
}
