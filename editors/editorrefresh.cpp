/*
 * Stale filter choices are dropped first, so the refilled chooser and rings no longer offer
 * deleted records; panels not loaded are skipped.
 */
#include "editors/editorrefresh.h"

#include "model/filterrepair.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"
#include "ui/startup.h"
#include "ui/workspace.h"

void refreshAfterMasterDataChange()
{
    dropStaleChoicesOfAllFilters();
    if (programSelPanel > 0)
        fillProgramSelListAll();
    if (workspacePanel > 0)
        refreshSelectionFilter(workspacePanel);
    refreshWorkspace();
}
