// Real questions, messages, prompts and file choosers in the tests: shown as
// the planner sees them, modal over the window that asked, and answered with
// keys delivered where the window system delivers them (the focus widget of
// the active modal window). A queued answer cannot show where a key pressed
// in a popup goes; these can.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/testhooks.h"
#include "platform/userint.h"

namespace realpopups {

// Real popups for as long as it lives. A popup left waiting is closed after
// fifteen seconds (its answer comes within milliseconds, also on a busy
// machine), so a key that goes astray fails its row (loopTimeouts counts
// it) instead of hanging the run.
class Shown {
public:
    Shown()
    {
        uitest::setLoopTimeout(15000);
        uitest::setRealPopups(true);
    }
    ~Shown()
    {
        uitest::setRealPopups(false);
        uitest::setLoopTimeout(20000);
    }
    Shown(const Shown &) = delete;
    Shown &operator=(const Shown &) = delete;
};

// The keys pressed in one popup, in order (KEY_... or a character;
// SHIFT_TAB for Tab with Shift held).
using Answer = std::vector<int>;
inline constexpr int SHIFT_TAB = -KEY_TAB;
inline Answer key(int k) { return Answer{k}; }
inline Answer typedThenEnter(const std::string &text)
{
    Answer keys;
    for (unsigned char c : text)
        keys.push_back(c);
    keys.push_back(KEY_ENTER);
    return keys;
}
// The first button of a question whose default is its second (Yes where
// No is the default): Tab moves to it, Space presses it.
inline Answer firstButton() { return Answer{KEY_TAB, ' '}; }

// Answers the real popups the next action shows, in order: the n-th answer
// goes to the n-th popup, once it is open. A popup with no answer left is
// closed by the layer after the loop time limit (counted in loopTimeouts).
class Answerer {
public:
    explicit Answerer(std::vector<Answer> answers)
        : state_(std::make_shared<State>())
    {
        state_->answers = std::move(answers);
        state_->shownBefore = uitest::realPopupsShown();
        for (std::size_t i = 0; i < state_->answers.size(); ++i)
            arm(state_, static_cast<int>(i));
    }
    // Answers still waiting for their popup are dropped: the action is over.
    ~Answerer() { state_->over = true; }
    Answerer(const Answerer &) = delete;
    Answerer &operator=(const Answerer &) = delete;

    // Titles of the popups answered, in order.
    const std::vector<std::string> &titles() const { return state_->titles; }
    // Where a PNG of each popup answered is saved, before its key ("" none).
    void screenshotsAs(std::string prefix) { state_->screenshotPrefix = std::move(prefix); }

private:
    struct State {
        std::vector<Answer> answers;
        std::vector<std::string> titles;
        std::string screenshotPrefix;
        int shownBefore = 0;
        int next = 0;
        bool over = false;
    };
    std::shared_ptr<State> state_;

    static void arm(std::shared_ptr<State> state, int index)
    {
        uitest::post([state, index] {
            if (state->over)
                return;
            const bool open = !uitest::realPopupTitle().empty();
            if (state->next != index || !open || uitest::realPopupsShown() < state->shownBefore + index + 1) {
                arm(state, index);
                return;
            }
            state->next = index + 1;
            state->titles.push_back(uitest::realPopupTitle());
            if (!state->screenshotPrefix.empty())
                uitest::saveRealPopupPng(state->screenshotPrefix + "_" + std::to_string(index + 1) + ".png");
            // Each key goes where the focus is by then, as typing does. A
            // completion list the chooser dropped down while a name was
            // typed is closed before Enter, as a person closes it, so Enter
            // answers the chooser.
            for (int k : state->answers[static_cast<std::size_t>(index)]) {
                if (k == KEY_ENTER && uitest::listOpen())
                    uitest::pressKeyWhereFocused(KEY_ESCAPE);
                if (k == SHIFT_TAB)
                    uitest::pressKeyWhereFocused(KEY_TAB, MOD_SHIFT);
                else
                    uitest::pressKeyWhereFocused(k);
            }
        });
    }
};

}  // namespace realpopups
