#include "ui/listfills.h"

#include <algorithm>

#include "model/options.h"
#include "model/records.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "panels/workspace.h"
#include "panels/zasedenost.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"

void formatRoomShortLabel(std::string &buffer, const Room &room) {
    buffer = formatMessage("%s (%i %s)", room.name, room.num_of_seats, CMN_SEATS);
}

void fillRoomsSelList(int panel, int list) {
    ClearListCtrl(panel, list);
    std::string label;
    for (int i = 0; i < roomCount; i++) {
        formatRoomShortLabel(label, roomArray[i]);
        InsertListItem(panel, list, -1, label, roomArray[i].id);
    }
}

void fillUnitTable(int panel, int table, int rowHeight) {
    int rows = 0;
    if (GetNumTableRows(panel, table, rows) >= 0 && rows > 0) DeleteTableRows(panel, table, 1, -1);
    int columns = 0;
    GetNumTableColumns(panel, table, columns);
    // The print table without Saturday has five day columns.
    columns = std::min(columns, 6);
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        int row = unit + 1;
        InsertTableRows(panel, table, -1, 1);
        SetTableRowAttribute(panel, table, row, ATTR_LABEL_TEXT,
                             formatMessage("%s - %s", startTimeLabels[unit], endTimeLabels[unit]));
        for (int column = 1; column <= columns; column++)
            SetTableCellAttribute(panel, table, MakePoint(column, row), ATTR_CELL_LINE_UNDER, unit % 2);
        if (rowHeight < 1) {
            SetTableRowAttribute(panel, table, row, ATTR_SIZE_MODE, VAL_SIZE_TO_TEXT);
        } else {
            SetTableRowAttribute(panel, table, row, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
            SetTableRowAttribute(panel, table, row, ATTR_ROW_HEIGHT, rowHeight);
        }
    }
}

void fillAllUnitTables() {
    fillUnitTable(workspacePanel, WORKSPACE_TABLE, 50);
    fillUnitTable(workspacePanel, WORKSPACE_TABLE_2, 18);
    fillUnitTable(roomPanel, ROOM_TABLE, -1);
    fillUnitTable(tutorPanel, TUTOR_TABLE, -1);
    fillUnitTable(occupancyPanel, OCCUPANCY_TABLE, 19);
}
