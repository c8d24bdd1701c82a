// How many times the planner has been asked "Changes made here are not
// confirmed yet. Close and discard them?" since the popup log was cleared.
#pragma once

#include "platform/testhooks.h"
#include "ui/langtexts.h"

inline int discardQuestionsAsked()
{
    int asked = 0;
    for (const uitest::PopupRecord &popup : uitest::popupLog())
        asked += popup.text == MAIN_DISCARD_CHANGES;
    return asked;
}
