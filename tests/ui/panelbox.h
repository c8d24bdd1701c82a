// Where a shown panel or control sits, to check that screens do not cover
// each other and that a dialog opens over its window.
#pragma once

#include "platform/userint.h"

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool overlaps(const Box &o) const
    {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
    }
};

inline Box ctrlBox(int panel, int control)
{
    Box b;
    GetCtrlAttribute(panel, control, ATTR_LEFT, b.left);
    GetCtrlAttribute(panel, control, ATTR_TOP, b.top);
    GetCtrlAttribute(panel, control, ATTR_WIDTH, b.width);
    GetCtrlAttribute(panel, control, ATTR_HEIGHT, b.height);
    return b;
}

inline Box panelBox(int panel)
{
    Box b;
    GetPanelAttribute(panel, ATTR_LEFT, b.left);
    GetPanelAttribute(panel, ATTR_TOP, b.top);
    GetPanelAttribute(panel, ATTR_WIDTH, b.width);
    GetPanelAttribute(panel, ATTR_HEIGHT, b.height);
    return b;
}
