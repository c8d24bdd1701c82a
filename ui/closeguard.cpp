/*
 * Decides whether closing an editor panel needs a question. It combines a set of panels with noted
 * changes and a map of per-panel test functions. holdsUnconfirmedChanges checks the set first and
 * calls the test only when the set does not hold the panel.
 */
#include "ui/closeguard.h"

#include <map>
#include <set>

#include "ui/dialogs.h"
#include "ui/langtexts.h"

namespace {

std::map<int, HoldsChangesFn> &guards()
{
    // Function-local statics exist from their first use, whatever the start-up order.
    static std::map<int, HoldsChangesFn> byPanel;
    return byPanel;
}

std::set<int> &changedPanels()
{
    static std::set<int> panels;
    return panels;
}

bool questionUp = false;

}  // namespace

void setCloseGuard(int panel, HoldsChangesFn holdsChanges)
{
    // A panel number of 0 or less is ignored.
    if (panel <= 0)
        return;
    // A null test removes the panel's guard, and a second registration replaces the first.
    if (holdsChanges)
        guards()[panel] = holdsChanges;
    else
        guards().erase(panel);
}

void noteUnconfirmedChange(int panel)
{
    changedPanels().insert(panel);
}

void forgetUnconfirmedChanges(int panel)
{
    changedPanels().erase(panel);
}

int holdsUnconfirmedChanges(int panel)
{
    if (changedPanels().count(panel) > 0)
        return 1;
    auto it = guards().find(panel);
    return it != guards().end() && it->second() ? 1 : 0;
}

int closeRefused(int panel)
{
    if (!holdsUnconfirmedChanges(panel))
        return 0;
    // questionUp stays set while the dialog waits, so closeQuestionUp reports 1 to fields that
    // lose focus to it.
    questionUp = true;
    const int discard = askYesNoKeepingWork(WARNING_TITLE, MAIN_DISCARD_CHANGES);
    questionUp = false;
    // Yes (discard) returns 0, so the close goes on.
    return discard ? 0 : 1;
}

int closeQuestionUp()
{
    return questionUp ? 1 : 0;
}
