// The groups of one turn, GRP_DETAIL of "group_details.uir": a small table
// shown by a right click on the course screen's group column, near the
// mouse, and gone at the next click or when it loses the focus.
#pragma once

struct Turn;

// Fills the table from the turn and shows it; mouse point relative to the
// course screen.
void showGroupDetails(Turn *turn, int mouseY, int mouseX);

void registerGroupDetailsCallbacks();
int CloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
