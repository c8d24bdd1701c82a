// Acting inside nested loops: a test posts what the planner does in each
// dialog, and each action waits for its own dialog.
#pragma once

#include <functional>
#include <utility>

#include "platform/testhooks.h"

// Runs the action from the loop that serves exactly `depth` popups: an
// action meant for a panel waits until a dialog above it has closed, and
// one meant for a dialog until it is shown.
inline void whenDepth(int depth, std::function<void()> action)
{
    uitest::post([depth, action] {
        if (uitest::popupDepth() != depth)
            whenDepth(depth, action);
        else
            action();
    });
}

// Runs the action from the first loop that serves `depth` popups or more:
// drawing while a dialog is being prepared may already serve posted
// actions, before the dialog's own loop runs.
inline void whenAtLeastDepth(int depth, std::function<void()> action)
{
    uitest::post([depth, action] {
        if (uitest::popupDepth() < depth)
            whenAtLeastDepth(depth, action);
        else
            action();
    });
}

// Runs the action once a dialog is shown (a popup is on top).
inline void whenShown(std::function<void()> action)
{
    whenAtLeastDepth(1, std::move(action));
}
