// Fills of the unit tables and of the room chooser lists that several
// panels share.
#pragma once

#include <string>

struct Room;

// "%s (%i %s)": the room's name, its seats and the "CMN_SEATS" text.
void formatRoomShortLabel(std::string &buffer, const Room &room);
// Clears the list and appends every room in array order with its short
// label and its id as value.
void fillRoomsSelList(int panel, int list);
// Rebuilds the table's 30 unit rows: the row labels "start - end" from the
// time labels, the line under every second row, and the row height (below
// 1: sized to the text).
void fillUnitTable(int panel, int table, int rowHeight);
// fillUnitTable on every unit table of the panels loaded at start.
void fillAllUnitTables();
