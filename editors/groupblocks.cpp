/*
 * Edits one group's blocked periods and notes through the shared block editor. groupBlocks
 * describes this panel's controls, buffer and notes flag once, and each callback forwards to the
 * generic block handler with that description. Opening copies the group into editedGroup and
 * remembers it as the target. OK stores the week buffer into the copy, then copies only the
 * reservation and comment lists back to the target. groupEditTarget is set at opening and cleared
 * at closing.
 */
#include "editors/groupblocks.h"

#include "panels/skupina_zas.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/resources.h"

// Working copy that the block editor loads from and stores into; the caller's group changes only
// on OK.
Group editedGroup;
BlockWeekBuffer groupWeekBuffer;
// Notes-mode flag shared with the block editor through groupBlocks; reset to 0 at each opening.
int groupNotesMode = 0;
int groupBlockPanel = 0;

namespace {

// The group editor's staged record the periods go back to.
Group *groupEditTarget = nullptr;

// A group is only ever blocked.
int groupPaintCode() { return GRID_BLOCKED; }

const BlockEditorScreen &groupBlocks()
{
    // Built once on first use. It holds only the addresses of the globals, so a new panel handle
    // at a later opening is read through the pointer.
    static const BlockEditorScreen screen = [] {
        BlockEditorScreen s;
        s.panel = &groupBlockPanel;
        s.controls.table = GROUPBLOCK_TABLE;
        s.controls.notesCheckbox = GROUPBLOCK_NOTES_CB;
        s.controls.date = GROUPBLOCK_DATE;
        s.controls.weekLabel = GROUPBLOCK_WEEK;
        s.controls.weekSlider = GROUPBLOCK_WEEKSLIDE;
        s.controls.distChoice = GROUPBLOCK_BLK_DIST_TYPE;
        s.controls.distFrom = GROUPBLOCK_DIST_FROM;
        s.controls.distTo = GROUPBLOCK_DIST_TO;
        s.controls.dimmedInNotesMode = {GROUPBLOCK_TEXTMSG,    GROUPBLOCK_TEXTMSG_3,       GROUPBLOCK_CANVAS_2,
                                        GROUPBLOCK_ALLOCATED_L, GROUPBLOCK_ALLOCATED_C,    GROUPBLOCK_OVERALLOCATED_L,
                                        GROUPBLOCK_OVERALLOCATED_C};
        s.buffer = &groupWeekBuffer;
        s.notesMode = &groupNotesMode;
        s.distributeTitle = &WARNING_TITLE;
        s.paintCode = groupPaintCode;
        return s;
    }();
    return screen;
}

int isOpen() { return groupBlockPanel > 0; }

}  // namespace

void showGroupWeek()
{
    showBlockWeek(groupBlocks());
}

int openGroupBlocksEditor(Group *group)
{
    if (group == nullptr)
        return -1;
    // Only one group at a time: an open editor is closed, and its unconfirmed periods are dropped,
    // before the next group is loaded.
    if (isOpen())
        closeGroupBlocksEditor();
    int panel = loadLangPanel(0, "skupina_zas.uir", GROUPBLOCK, uiLanguage);
    if (panel < 0)
        return -1;
    groupBlockPanel = panel;
    fillUnitTable(groupBlockPanel, GROUPBLOCK_TABLE, 0);
    // Right clicks erase: the table's own context menu must not take them.
    SetCtrlAttribute(groupBlockPanel, GROUPBLOCK_TABLE, ATTR_ENABLE_POPUP_MENU, 0);
    SetCtrlAttribute(groupBlockPanel, GROUPBLOCK_BLK_DIST_TYPE, ATTR_SINGLE_CHOICE, 1);
    SetCtrlVal(groupBlockPanel, GROUPBLOCK_ALLOCATED_C, occupiedColor);
    SetCtrlVal(groupBlockPanel, GROUPBLOCK_OVERALLOCATED_C, overOccupiedColor);
    SetCtrlVal(groupBlockPanel, GROUPBLOCK_CANVAS_2, blockedColor);
    SetCtrlToolTipAttribute(groupBlockPanel, GROUPBLOCK_TABLE, CTRL_TOOLTIP_ATTR_TEXT, EGR_TABLE_TOOLTIP);
    SetCtrlToolTipAttribute(groupBlockPanel, GROUPBLOCK_TABLE, CTRL_TOOLTIP_ATTR_ENABLE, 1);
    groupNotesMode = 0;
    // The block editor reads the copy's lists, not the group's, so edits stay off the group until
    // OK.
    copyGroup(&editedGroup, group);
    groupEditTarget = group;
    loadBlockEditor(groupBlocks(), &editedGroup.reservations, &editedGroup.comments);
    // A panel loaded afresh may get the handle of one that held changes.
    forgetUnconfirmedChanges(groupBlockPanel);
    InstallPopup(groupBlockPanel);
    showGroupWeek();
    return 0;
}

void closeGroupBlocksEditor()
{
    if (!isOpen())
        return;
    RemovePopup(groupBlockPanel);
    forgetUnconfirmedChanges(groupBlockPanel);
    DiscardPanel(groupBlockPanel);
    groupBlockPanel = 0;
    // Cleared so a later OK cannot write into a group the editor no longer shows.
    groupEditTarget = nullptr;
}

int ConfirmGroupBlockCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Typed letters that would be lost, then table cells left open, can each keep the editor open,
    // depending on the planner's answer.
    if (event != EVENT_COMMIT || confirmTypedLetters(groupBlockPanel) != 0 ||
        confirmCellsLeftOpen(groupBlocks()) != 0)
        return 0;
    // A nonzero store result also keeps the editor open and leaves the target untouched.
    if (storeBlockEditor(groupBlocks(), &editedGroup.reservations, &editedGroup.comments) != 0)
        return 0;
    // Only the two lists are this editor's; the rest of the record belongs
    // to the group editor's table.
    if (groupEditTarget != nullptr) {
        copyPeriodGridList(&groupEditTarget->reservations, &editedGroup.reservations);
        copyPeriodGridList(&groupEditTarget->comments, &editedGroup.comments);
    }
    // Closing discards the panel and clears the target; editedGroup keeps its copy until the next
    // opening.
    closeGroupBlocksEditor();
    return 0;
}

int GroupBlockCancelCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        closeGroupBlocksEditor();
    return 0;
}

int GroupBlockTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Clicks, including the right clicks that erase, go to the generic table handler with this
    // screen's description.
    return blockTableCallback(groupBlocks(), event, eventData1, eventData2);
}

int EditGroupDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return blockDateCallback(groupBlocks(), event);
}

int EditGroupWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    return blockWeekslideCallback(groupBlocks(), event);
}

int GroupsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    return blockNotesCallback(groupBlocks(), event);
}

int GroupBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2)
{
    return blockDistChoiceCallback(groupBlocks(), event);
}

int GroupDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    return blockDistributeCallback(groupBlocks(), event);
}

void registerGroupBlocksCallbacks()
{
    REGISTER_CALLBACK(ConfirmGroupBlockCallback);
    REGISTER_CALLBACK(GroupBlockCancelCallback);
    REGISTER_CALLBACK(GroupBlockTableCallback);
    REGISTER_CALLBACK(EditGroupDateCallback);
    REGISTER_CALLBACK(EditGroupWeekslideCallback);
    REGISTER_CALLBACK(GroupsNotesCheckboxCallback);
    REGISTER_CALLBACK(GroupBlockDistributionTypeCallback);
    REGISTER_CALLBACK(GroupDistributeBlocksCallback);
}
