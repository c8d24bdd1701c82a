#include "ui/dialogs.h"

#include "model/records.h"
#include "panels/room_selector.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "ui/enterkey.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"

namespace {

// The caller's room id while the room chooser runs.
int *roomSelectorTarget = nullptr;

} // namespace

int askYesNo(const std::string &title, const std::string &text) {
    int button = GenericMessagePopup(title, text, YES_TEXT, NO_TEXT, "", nullptr, 0, 1, 2);
    return button == 1 ? 1 : 0;
}

int askYesNoKeepingWork(const std::string &title, const std::string &text) {
    int button = GenericMessagePopup(title, text, YES_TEXT, NO_TEXT, "", nullptr, 0, 2, 2);
    return button == 1 ? 1 : 0;
}

void showMessage(const std::string &title, const std::string &text) {
    GenericMessagePopup(title, text, CLOSE_TEXT, "", "", nullptr, 0, 1, 1);
}

void tellNoFreeId() {
    showMessage(ERROR_TITLE, formatMessage(MAIN_NO_FREE_ID, MAX_RECORD_ID));
}

int askForText(const std::string &title, const std::string &text, std::string &answer, int maxLength) {
    std::string typed = answer;
    do {
        if (GenericMessagePopup(title, text, CONFIRM_TEXT, CANCEL_TEXT, "", &typed, maxLength, 1, 2) != 1) return 0;
    } while (confirmPromptLetters(title, typed) != 0);
    // Letters Windows-1250 lacks came back as marks: the planner keeps
    // them as '?'.
    typed = utf8ToCp1250(shownToUtf8(typed));
    if (maxLength > 0 && typed.size() > static_cast<std::size_t>(maxLength)) typed.resize(maxLength);
    answer = typed;
    return 1;
}

int runRoomSelector(int *roomId) {
    registerDialogCallbacks();
    int panel = loadLangPanel(0, "room_selector.uir", RM_SLCTR, uiLanguage);
    if (panel < 0) return -1;
    fillRoomsSelList(panel, RM_SLCTR_ROOMS);
    InsertListItem(panel, RM_SLCTR_ROOMS, 0, SRO_NO_ROOM, 0);
    // A room that no longer exists shows as no room rather than whatever
    // item the list happened to have chosen.
    if (SetCtrlVal(panel, RM_SLCTR_ROOMS, *roomId) < 0) SetCtrlIndex(panel, RM_SLCTR_ROOMS, 0);

    int *outerTarget = roomSelectorTarget;
    roomSelectorTarget = roomId;
    InstallPopup(panel);
    RunUserInterface();
    roomSelectorTarget = outerTarget;
    RemovePopup(panel);
    DiscardPanel(panel);
    return 0;
}

int RmSlctrSelectCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    int value = 0;
    if (roomSelectorTarget && GetCtrlVal(panel, RM_SLCTR_ROOMS, value) >= 0) *roomSelectorTarget = value;
    QuitUserInterface(0);
    return 0;
}

int RmSlctrCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event == EVENT_COMMIT) QuitUserInterface(0);
    return 0;
}

// Enter in the chooser is its Select (or the button that has the focus):
// a double click on a room chooses it too, Enter in the list no longer
// does on its own.
int RmSlctrCallback(int panel, int event, void *callbackData, int eventData1, int eventData2) {
    return enterPressesButton(panel, event, eventData1,
                              {{RM_SLCTR_SELECT, RmSlctrSelectCallback}, {RM_SLCTR_QUIT, RmSlctrCloseCallback}});
}

void registerDialogCallbacks() {
    REGISTER_CALLBACK(RmSlctrCallback);
    REGISTER_CALLBACK(RmSlctrSelectCallback);
    REGISTER_CALLBACK(RmSlctrCloseCallback);
}
