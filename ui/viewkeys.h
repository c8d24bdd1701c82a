// Keys the read-only views share: F1 opens the help of the interface
// language, Escape closes the view (the caller closes it).
#pragma once

enum ViewKey { VIEW_KEY_NONE = 0, VIEW_KEY_ESCAPE = 1 };

// For a panel callback's event and its first event data. F1 is handled here:
// the manual of the interface language opens at its index when it exists
// (ui/help.h). Escape is returned for the caller to act on.
int viewKeyPressed(int event, int key);
