// After master data was deleted, a selection filter may still name a
// programme, branch, group, course or student that is gone, or a year its
// programme no longer has. Its panel's rings would then show one choice
// while the record means another. These helpers let every such choice fall
// back to "all" (or "not chosen"), so the lists and what they filter agree.
#pragma once

struct SelectionFilter;

// 1 when something was reset.
int dropStaleFilterChoices(SelectionFilter *filter);
// The same for every filter record of the program.
void dropStaleChoicesOfAllFilters();
