// The selection filter on a panel: cascading rings of programme, year and
// branch, and below them a group, course or student ring, kept in step with
// the panel's SelectionFilter record (model/scheduledunits.h).
//
// Every panel keeps its own binding. A dialog that binds its filter while
// another panel with rings stays open beneath it (an editor over the main
// window, the add-branch dialog over the course list), or the main window
// rebinding its view's record when it redraws, leaves the other panels'
// rings connected: their next change is applied, not refused.
#pragma once

#include "model/scheduledunits.h"

// Connects the record to the panel's rings (control ids, -1 for a step the
// panel lacks), replacing that panel's previous binding, and fills them.
void bindSelectionFilter(SelectionFilter *filter, int panel, int programList, int yearList, int branchList,
                         int groupList, int courseList, int studentList);
// Forgets the panel's binding; call it before the panel is discarded, so a
// later panel that gets the same handle never inherits it.
void unbindSelectionFilter(int panel);
// 1 when the panel has a binding.
int isSelectionFilterBound(int panel);

// Refills the rings of one panel from its record (programme, year, branch,
// group, course, student), then draws them at once. Without a panel: the
// panel bound most recently.
void refreshSelectionFilter(int panel);
void refreshSelectionFilter();

// For a ring callback on commit: reads the changed ring into the panel's
// record and resets and refills the steps below it. -1 when the panel has no
// binding (nothing read or changed), else 0. The caller then refreshes its
// own content from the record.
int selectionFilterChanged(int panel, int control);

// Items in the panel's branch ring, the all entry included (1: the programme
// and year have no branch); 0 when the panel has no binding or no branch
// ring. Without a panel: the panel bound most recently.
int countFilterBranches(int panel);
int countFilterBranches();
