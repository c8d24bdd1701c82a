// Every command of the tutor and room lists and editors reaches its
// callback: the panel files name them on the right controls, and the
// program has them registered with the form the files ask for.
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "editors/editors.h"
#include "platform/paneldef.h"
#include "platform/userint.h"
#include "ui/callbacks.h"

// For each panel file the test reads the file, gathers every (owner, callback) pair it names, and
// checks two things: each expected pair is among them, and its callback is registered.
TEST(TutorRoomBindings, EveryControlNamesItsCallbackAndTheCallbackIsRegistered)
{
    // The registry must be filled before any lookup; IsCallbackRegistered and
    // FindUnregisteredCallbacks below both query it, so without this call every registration check
    // fails.
    registerUiCallbacks();
    struct Case {
        const char *file;
        // A callback may serve several owners, as CheckDateCallback does for both DIST_FROM and
        // DIST_TO, so each pair is matched on both parts exactly.
        std::set<std::pair<std::string, std::string>> bindings;  // (what names it, callback)
    } cases[] = {
        {"workspace.uir",
         {{"menu item MENUBAR_EDIT_TUTOR", "SelectTutorCallback"}, {"menu item MENUBAR_EDIT_ROOM", "SelectRoomCallback"}}},
        {"izberi_izvajalec.uir",
         {{"control TUTOR_SEL_RING", "EditTutorCallback"},
          {"control TUTOR_SEL_ADD", "AddTutorCallback"},
          {"control TUTOR_SEL_EDIT", "EditTutorCallback"},
          {"control TUTOR_SEL_DELETE", "DeleteTutorCallback"},
          {"control TUTOR_SEL_QUIT", "QuitPopupCallback"}}},
        {"izvajalec.uir",
         {{"control TUTOR_COMMANDBUTTON", "ConfirmTutorCallback"},
          {"control TUTOR_ADD_NEXT", "AddNextTutorCallback"},
          {"control TUTOR_QUIT", "QuitPopupCallback"},
          {"control TUTOR_DATE", "EditTutorDateCallback"},
          {"control TUTOR_WEEKSLIDE", "EditTutorWeekslideCallback"},
          {"control TUTOR_TABLE", "TutorTableCallback"},
          {"control TUTOR_NOTES_CB", "TutorsNotesCheckboxCallback"},
          {"control TUTOR_BLK_DIST_TYPE", "TutorBlockDistributionTypeCallback"},
          {"control TUTOR_DISTRIBUTE", "TutorDistributeBlocksCallback"},
          {"control TUTOR_DIST_FROM", "CheckDateCallback"},
          {"control TUTOR_DIST_TO", "CheckDateCallback"}}},
        {"izberi_prostor.uir",
         {{"control ROOM_SEL_RING", "EditRoomCallback"},
          {"control ROOM_SEL_ADD", "AddRoomCallback"},
          {"control ROOM_SEL_EDIT", "EditRoomCallback"},
          {"control ROOM_SEL_DELETE", "DeleteRoomCallback"},
          {"control ROOM_SEL_UP", "MoveRoomCallback"},
          {"control ROOM_SEL_DOWN", "MoveRoomCallback"},
          {"control ROOM_SEL_QUIT", "QuitPopupCallback"}}},
        {"prostor.uir",
         {{"control ROOM_CONFIRM", "ConfirmRoomCallback"},
          {"control ROOM_ADD_NEXT", "AddNextRoomCallback"},
          {"control ROOM_QUIT", "QuitRoomScreenCallback"},
          {"control ROOM_STRICT", "StrictUseCheckboxCallback"},
          {"control ROOM_DATE", "EditRoomDateCallback"},
          {"control ROOM_WEEKSLIDE", "EditRoomWeekslideCallback"},
          {"control ROOM_TABLE", "RoomTableCallback"},
          {"control ROOM_NOTES_CB", "RoomsNotesCheckboxCallback"},
          {"control ROOM_BLK_DIST_TYPE", "RoomBlockDistributionTypeCallback"},
          {"control ROOM_DISTRIBUTE", "RoomDistributeBlocksCallback"},
          {"control ROOM_DIST_FROM", "CheckDateCallback"},
          {"control ROOM_DIST_TO", "CheckDateCallback"}}},
    };
    for (const Case &c : cases) {
        // Labels every failure in this iteration with the panel file's name.
        SCOPED_TRACE(c.file);
        // For example, the last case reads QUOREL_SOURCE_DIR followed by "/panels/prostor.uir".
        const std::string path = std::string(QUOREL_SOURCE_DIR) + "/panels/" + c.file;
        std::string error;
        auto file = paneldef::readPanelFile(path, error);
        // ASSERT returns from the whole test, so a file that cannot be read stops the checks of
        // the files after it; the reader's error text is printed with the failure.
        ASSERT_NE(file, nullptr) << error;
        std::set<std::pair<std::string, std::string>> named;
        // The set collapses repeated uses of the same owner and callback into one entry, so only
        // presence is tested.
        for (const paneldef::CallbackUse &use : paneldef::callbacksOf(*file))
            named.emplace(use.owner, use.callback);
        for (const auto &binding : c.bindings) {
            // The message shows the missing binding as "owner -> callback".
            EXPECT_TRUE(named.count(binding)) << binding.first << " -> " << binding.second;
            EXPECT_TRUE(IsCallbackRegistered(binding.second)) << binding.second;
        }
        // This covers every callback the file names, including any absent from the list above, so
        // a new unregistered name in a panel fails even without a case for it.
        EXPECT_TRUE(FindUnregisteredCallbacks(path).empty());
    }
}
