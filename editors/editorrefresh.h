// What the main window shows after an editor changed master data: the
// selection filters drop choices that name deleted records, the programme
// chooser and the main window's rings are refilled, and the grid is redrawn.
#pragma once

void refreshAfterMasterDataChange();
