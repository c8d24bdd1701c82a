/*
 * Shows a modal progress popup while a database exchange runs and passes the Stop button back to
 * that exchange through the file-level stopPressed flag. The constructor loads and installs the
 * popup, poll repaints the caption and count when they change and then serves events so the Stop
 * callback can run, and the destructor removes the popup. The flag is shared by every instance, so
 * construction and destruction both reset it.
 */
#include "ui/dbprogress.h"

#include <cstring>
#include <string>

#include "panels/dbprogress.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"

namespace {

// Set by the Stop button (or the close box) while an exchange runs.
bool stopPressed = false;

// Linear search of the message table by key; an unknown key yields the function-local empty
// string, which outlives the call so the returned reference stays valid.
const std::string &textOfKey(const std::string &key)
{
    static const std::string none;
    for (int i = 0; i < messageKeyCount; ++i)
        if (key == messageKeys[i].key)
            return *messageKeys[i].text;
    return none;
}

} // namespace

DbExchangePanel::DbExchangePanel(const char *captionKey)
{
    registerDbProgressCallbacks();
    // A Stop left over from an earlier exchange would otherwise end this one at its first poll.
    stopPressed = false;
    int handle = loadLangPanel(0, "dbprogress.uir", DBPROGRESS, uiLanguage);
    // On failure panel_ stays 0, so poll only serves events and the destructor discards nothing.
    if (handle <= 0)
        return;
    panel_ = handle;
    SetCtrlAttribute(panel_, DBPROGRESS_CAPTION, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
    SetCtrlAttribute(panel_, DBPROGRESS_COUNT, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
    // The text on screen is remembered: poll compares against it and falls back to it when the
    // state names no caption key.
    shownCaption_ = textOfKey(captionKey);
    SetCtrlVal(panel_, DBPROGRESS_CAPTION, shownCaption_);
    SetCtrlVal(panel_, DBPROGRESS_COUNT, "");
    // Modal: nothing else is touched while the exchange runs; the exchange's
    // own loop (runDbExchange's polls) serves it.
    InstallPopup(panel_);
    // Paints at once, so the window is visible before the first poll.
    ProcessDrawEvents();
}

DbExchangePanel::~DbExchangePanel()
{
    if (panel_ > 0) {
        RemovePopup(panel_);
        DiscardPanel(panel_);
    }
    stopPressed = false;
}

bool DbExchangePanel::poll(const DbExchangeState &state)
{
    if (panel_ > 0) {
        // Stopping wins over any key; an empty key keeps the current caption.
        std::string caption = state.stopping ? DBX_STOPPING
                              : state.captionKey.empty() ? shownCaption_
                                                         : textOfKey(state.captionKey);
        std::string count;
        // For example, total 200 and number 37 give "37 / 200"; total 0 and number 1 use the
        // single-row text; both 0 leave the count empty.
        if (state.total > 0)
            count = std::to_string(state.number) + " / " + std::to_string(state.total);
        else if (state.number > 0)
            count = formatMessage(state.number == 1 ? DBX_ROWS_READ_ONE : DBX_ROWS_READ, state.number);
        if (caption != shownCaption_) {
            SetCtrlVal(panel_, DBPROGRESS_CAPTION, caption);
            shownCaption_ = caption;
        }
        if (count != shownCount_) {
            SetCtrlVal(panel_, DBPROGRESS_COUNT, count);
            shownCount_ = count;
        }
        if (state.stopping)
            SetCtrlAttribute(panel_, DBPROGRESS_STOP, ATTR_DIMMED, 1);
    }
    // Runs even without a panel; this is where DbStopCallback gets its chance to set the flag.
    ProcessSystemEvents();
    return stopPressed;
}

int DbStopCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    stopPressed = true;
    return 0;
}

void registerDbProgressCallbacks()
{
    REGISTER_CALLBACK(DbStopCallback);
}
