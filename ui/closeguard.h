// Escape and the window's close box on an editor that holds changes not yet
// confirmed: the planner is asked before they are thrown away. The editor's
// own Cancel button asks nothing; it is the deliberate way out.
//
// An editor notes each change the planner makes (noteUnconfirmedChange) and
// forgets them when it opens afresh, or registers a test of its own
// (setCloseGuard); its panel callback hands EVENT_CLOSE to closeRefused,
// whose non-zero result keeps the editor open (the layer then gives no
// close commit).
#pragma once

// 1 when the editor of the panel holds changes that Cancel would drop.
using HoldsChangesFn = int (*)();

void setCloseGuard(int panel, HoldsChangesFn holdsChanges);
void noteUnconfirmedChange(int panel);
void forgetUnconfirmedChanges(int panel);
int holdsUnconfirmedChanges(int panel);
// EVENT_CLOSE on `panel`: 0 lets the close go on (nothing held, or the
// planner agreed to discard), 1 keeps the editor open.
int closeRefused(int panel);
// 1 while closeRefused's question is up. The question takes the focus, so
// a field that checks itself when left is left for it: such a check waits,
// since "Yes" drops the field and "No" hands it back as it was.
int closeQuestionUp();
