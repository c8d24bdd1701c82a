/*
 * Shows the turn parts of one turn, with their group names, in a small popup table near the mouse,
 * and closes it again. The shown flag keeps a second opening out while the popup is up, and
 * CloseCallback clears it on the events that end the popup. registerGroupDetailsCallbacks hands
 * showGroupDetails to the course screen as its right-click opener.
 */
#include "editors/groupdetails.h"

#include <algorithm>

#include "editors/coursescreen.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "panels/group_details.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"

namespace {

// Room for one turn part's formatted group names; the buffer is one byte longer, and its full size
// goes to the formatter.
constexpr int GROUP_NAMES_SIZE = 256;
// The table opens this far up and left of the mouse, so the pointer rests
// on it.
constexpr int OFFSET_TOP = 65;
constexpr int OFFSET_LEFT = 175;

int shown = 0;

} // namespace

void showGroupDetails(Turn *turn, int mouseY, int mouseX)
{
    if (!turn || shown)
        return;
    tuvDeleteTable(groupDetailPanel, GRP_DETAIL_TABLE);
    // Every row gets the same colour: the fully scheduled colour when at least as many turn parts
    // are scheduled as the turn has, else transparent. For example, 3 of 3 scheduled colours all
    // rows, while 2 of 3 colours none.
    const int colour = countScheduledTurnParts(turn) >= turn->turnParts.count ? fullyScheduledColor : VAL_TRANSPARENT;
    for (int k = 0; k < turn->turnParts.count; ++k) {
        const TurnPart *turnPart = static_cast<const TurnPart *>(GetElementByIndex(&turn->turnParts, k));
        char groups[GROUP_NAMES_SIZE + 1] = {};
        formatGroupNames(groups, sizeof groups, turnPart->groups.items, turnPart->groups.count);
        InsertTableRows(groupDetailPanel, GRP_DETAIL_TABLE, -1, 1);
        const int row = k + 1;
        SetTableCellVal(groupDetailPanel, GRP_DETAIL_TABLE, MakePoint(1, row), formatMessage("%d.", row));
        SetTableCellVal(groupDetailPanel, GRP_DETAIL_TABLE, MakePoint(2, row), groups);
        SetTableCellRangeAttribute(groupDetailPanel, GRP_DETAIL_TABLE, MakeRect(row, 1, 1, 2), ATTR_TEXT_BGCOLOR,
                                   colour);
    }
    int top = 0, left = 0;
    GetPanelAttribute(coursePanel, ATTR_TOP, top);
    GetPanelAttribute(coursePanel, ATTR_LEFT, left);
    // The position is taken relative to the course screen and clamped at 0, so the popup never
    // starts beyond the top or left edge.
    SetPanelAttribute(groupDetailPanel, ATTR_TOP, std::max(0, top + mouseY - OFFSET_TOP));
    SetPanelAttribute(groupDetailPanel, ATTR_LEFT, std::max(0, left + mouseX - OFFSET_LEFT));
    shown = 1;
    InstallPopup(groupDetailPanel);
    SetActiveCtrl(groupDetailPanel, GRP_DETAIL_TABLE);
}

// A click on the table, leaving it, or the window's close box (which
// commits the table) closes the details.
int CloseCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_LEFT_CLICK && event != EVENT_RIGHT_CLICK && event != EVENT_LOST_FOCUS &&
        event != EVENT_COMMIT)
        return 0;
    if (shown) {
        shown = 0;
        RemovePopup(groupDetailPanel);
    }
    return 0;
}

void registerGroupDetailsCallbacks()
{
    REGISTER_CALLBACK(CloseCallback);
    setGroupDetailsOpener(showGroupDetails);
}
