// The group proposal "gen_skup.uir" (GROUPS_GEN): shares the chosen
// branch's students not yet covered by a group evenly into new groups. It
// runs in a loop of its own above the group editor, so the editor's table
// shows the new groups as soon as it returns.
#include <algorithm>
#include <string>

#include "editors/groupeditor.h"
#include "editors/groupgen.h"
#include "panels/gen_skup.h"
#include "panels/skupine.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/help.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/panelhandles.h"
#include "ui/startup.h"

namespace {

int notCoveredStudents()
{
    int notAllocated = 0;
    GetCtrlVal(groupsPanel, GROUPS_NOT_ALLOCATED, notAllocated);
    return std::max(notAllocated, 0);
}

}  // namespace

int ProposeGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    const Branch *branch = chosenGroupBranch();
    if (event != EVENT_COMMIT || branch == nullptr || confirmTypedLetters(groupsGenPanel) != 0)
        return 0;
    int left = groupRoomLeft(groupStaging, branch->id);
    if (left < 1) {
        tellGroupRoomRefusal(checkGroupRoom(groupStaging, branch->id, 1));
        return 0;
    }
    SetCtrlVal(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, std::min(proposedGroupCount(notCoveredStudents()), left));
    InstallPopup(groupsGenPanel);
    // Opened again, the panel would keep no focus of its own: the count is
    // what the planner types first.
    SetActiveCtrl(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS);
    RunUserInterface();
    return 0;
}

int GroupGenConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    const Branch *branch = chosenGroupBranch();
    if (event != EVENT_COMMIT || branch == nullptr)
        return 0;
    int groups = 0;
    GetCtrlVal(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, groups);
    std::string prefix;
    GetCtrlVal(groupsGenPanel, GROUPS_GEN_PREFIX, prefix);
    int left = groupRoomLeft(groupStaging, branch->id);
    if (left < 1) {
        tellGroupRoomRefusal(checkGroupRoom(groupStaging, branch->id, 1));
        return 0;
    }
    // The count stays open for another try: no groups, or more than the
    // branch and the year can still take, would leave the planner with
    // nothing or a half-made set.
    if (groups < 1 || groups > left) {
        showMessage(ERROR_TITLE, formatMessage(MAIN_GEN_GROUPS_RANGE, left));
        return 0;
    }
    int result = generateGroups(groupStaging, branch->id, prefix, groups, notCoveredStudents());
    if (result != GROUP_ROOM_OK) {
        tellGroupRoomRefusal(result);
        return 0;
    }
    noteUnconfirmedChange(groupsPanel);
    refreshGroupTable();
    RemovePopup(groupsGenPanel);
    QuitUserInterface(0);
    return 0;
}

// Enter presses OK (or the focused button); F1 opens the manual.
int GenSkupCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (enterPressesButton(panel, event, eventData1,
                           {{GROUPS_GEN_OK, GroupGenConfirmCallback}, {GROUPS_GEN_CANCEL, QuitPopupCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

void registerGroupGenCallbacks()
{
    REGISTER_CALLBACK(GenSkupCallback);
    REGISTER_CALLBACK(ProposeGroupsCallback);
    REGISTER_CALLBACK(GroupGenConfirmCallback);
}
