/*
 * Drives the popup helpers and the room chooser without a person: answers are queued through the
 * uitest hooks before the call that opens the popup, and each popup shown is read back from the
 * popup log. The RoomSelector fixture allocates the data model, puts three rooms in roomArray and
 * frees the model in TearDown. Its run helper posts a callback that runs inside the chooser's
 * loop; the callback copies the list labels and the selected index into static fields and then
 * acts as the user, so the chooser returns.
 */
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "model/datamodel.h"
#include "model/records.h"
#include "panels/room_selector.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "uifixture.h"

using Popups = UiTest;

// Answer 1 is the first button shown, "Yes", and gives 1; answer 2 and no answer at all both give
// 0.
TEST_F(Popups, AskYesNoTakesTheFirstButtonAsYes) {
    struct Case {
        int button; // 0: nobody answers (the layer takes Escape)
        int result;
    } cases[] = {{1, 1}, {2, 0}, {0, 0}};
    for (const Case &c : cases) {
        uitest::clearPopupLog();
        // The answer is queued before askYesNo because the popup it opens takes the answer.
        if (c.button) uitest::answerNextGeneric(c.button);
        EXPECT_EQ(askYesNo(DELETE_TITLE, MAIN_DELETE_TUTOR), c.result);
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        const auto &popup = uitest::popupLog()[0];
        EXPECT_EQ(popup.title, "Delete");
        EXPECT_EQ(popup.text, "Delete the selected tutor?");
        EXPECT_EQ(buttonsShown(popup), (std::vector<std::string>{"Yes", "No"}));
    }
}

TEST_F(Popups, ShowMessageHasOneCloseButton) {
    uitest::answerNextGeneric(1);
    showMessage(ERROR_TITLE, "Text\nof two lines");
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(buttonsShown(uitest::popupLog()[0]), (std::vector<std::string>{"Close"}));
    EXPECT_EQ(uitest::popupLog()[0].text, "Text\nof two lines");
    // No answer is queued for this popup, yet the call returns and the log grows to 2.
    showMessage(ERROR_TITLE, "Escape closes it as well");
    EXPECT_EQ(uitest::popupLog().size(), 2u);
}

TEST_F(Popups, AskForTextGivesTheTypedTextOnlyWhenConfirmed) {
    std::string name = "old name";
    // Bytes above 127 come back unchanged.
    uitest::answerNextGeneric(1, "Lab \x8A" "ola");
    EXPECT_EQ(askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, name, 32), 1);
    EXPECT_EQ(name, "Lab \x8A" "ola");
    EXPECT_EQ(buttonsShown(uitest::popupLog()[0]), (std::vector<std::string>{"OK", "Cancel"}));

    uitest::answerNextGeneric(2, "typed, then cancelled");
    // Cancel leaves name as the last confirmed text, even though text was typed.
    EXPECT_EQ(askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, name, 32), 0);
    EXPECT_EQ(name, "Lab \x8A" "ola");

    // 40 characters against a limit of 32: name keeps only the first 32.
    uitest::answerNextGeneric(1, std::string(40, 'n'));
    EXPECT_EQ(askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, name, 32), 1);
    EXPECT_EQ(name, std::string(32, 'n'));

    // An empty text that is confirmed does replace name.
    uitest::answerNextGeneric(1, "");
    EXPECT_EQ(askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, name, 32), 1);
    EXPECT_EQ(name, "");
}

class RoomSelector : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        allocDataModel();
        const struct {
            int id;
            const char *name;
            int seats;
        } rooms[] = {{4, "P1", 120}, {7, "Lab \x8A" "tudent", 24}, {9, "A-201", 40}};
        for (const auto &r : rooms) {
            // roomCount is read and then raised, so rooms land at indices 0, 1, 2 in table order;
            // strncpy copies at most sizeof room.name - 1 bytes.
            Room &room = roomArray[roomCount++];
            room.id = r.id;
            std::strncpy(room.name, r.name, sizeof room.name - 1);
            room.num_of_seats = r.seats;
        }
    }
    void TearDown() override {
        freeDataModel();
        UiTest::TearDown();
    }

    // Runs the chooser for a room id; `act` is done by the user inside its
    // loop with the chooser's panel (the top popup).
    int run(int &roomId, const std::function<void(int panel)> &act) {
        // The callback runs once the chooser's loop is going, while its panel is the top popup.
        uitest::post([act] {
            int panel = uitest::topPopup();
            lastItems.clear();
            int count = 0;
            GetNumListItems(panel, RM_SLCTR_ROOMS, count);
            for (int i = 0; i < count; i++) {
                std::string label;
                GetLabelFromIndex(panel, RM_SLCTR_ROOMS, i, label);
                lastItems.push_back(label);
            }
            GetCtrlIndex(panel, RM_SLCTR_ROOMS, shownIndex);
            act(panel);
        });
        // Comparing the panel counts before and after shows the chooser discarded its panel before
        // returning.
        int panelsBefore = uitest::livePanelCount();
        int result = runRoomSelector(&roomId);
        EXPECT_EQ(uitest::livePanelCount(), panelsBefore) << "the chooser is discarded";
        EXPECT_EQ(uitest::popupDepth(), 0);
        return result;
    }
    // These are static because the posted lambda captures only act and has no fixture object to
    // write to.
    static std::vector<std::string> lastItems;
    static int shownIndex;
};
std::vector<std::string> RoomSelector::lastItems;
int RoomSelector::shownIndex = -1;

TEST_F(RoomSelector, ListsNoRoomOnTopThenEveryRoom) {
    int roomId = 0;
    EXPECT_EQ(run(roomId, [](int panel) { uitest::commit(panel, RM_SLCTR_QUIT); }), 0);
    // Index 0 is the no-room entry, then the rooms in array order, each labelled "name (N seats)".
    // A room id of 0 selects index 0.
    EXPECT_EQ(lastItems, (std::vector<std::string>{"(no room)", "P1 (120 seats)", "Lab \x8A" "tudent (24 seats)",
                                                   "A-201 (40 seats)"}));
    EXPECT_EQ(shownIndex, 0);
    EXPECT_EQ(roomId, 0);
}

// shownIndex is 1 plus the array position of the passed id: 7 gives 2, 9 gives 3, 4 gives 1, and
// the unknown 55 gives 0. Choosing index i > 0 writes roomArray[i-1].id, e.g. 3 gives 9; index 0
// writes 0.
TEST_F(RoomSelector, ChoosingWritesTheRoomAndClosingKeepsIt) {
    struct Case {
        int passed;
        int shownIndex;
        int chooseIndex; // -1: close without choosing
        bool byDoubleClick;
        int result;
    } cases[] = {
        {7, 2, 3, false, 9},  // SELECT
        {7, 2, 1, true, 4},   // an item committed in the list
        {9, 3, -1, false, 9}, // QUIT keeps the room passed in
        {4, 1, 0, false, 0},  // the no-room entry
        {55, 0, -1, false, 55}, // a room that is gone shows as no room, and closing keeps the id
    };
    for (const Case &c : cases) {
        int roomId = c.passed;
        int result = run(roomId, [&c](int panel) {
            if (c.chooseIndex < 0) {
                uitest::commit(panel, RM_SLCTR_QUIT);
                return;
            }
            uitest::chooseItem(panel, RM_SLCTR_ROOMS, c.chooseIndex);
            // A double click is played as a commit on the list control itself.
            uitest::commit(panel, c.byDoubleClick ? RM_SLCTR_ROOMS : RM_SLCTR_SELECT);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shownIndex, c.shownIndex) << c.passed;
        EXPECT_EQ(roomId, c.result) << c.passed;
    }
}

TEST_F(RoomSelector, WithoutItsLanguageFileTheRoomIdStays) {
    uiLanguage = 3;
    int roomId = 7;
    EXPECT_EQ(runRoomSelector(&roomId), -1);
    // The language is set back before the checks, so a failed check does not leave language 3 set.
    uiLanguage = 2;
    EXPECT_EQ(roomId, 7);
    EXPECT_EQ(uitest::popupLog().size(), 2u);
}

TEST_F(RoomSelector, Screenshot) {
    std::filesystem::create_directories("screenshots");
    int roomId = 7;
    bool saved = false;
    run(roomId, [&saved](int panel) {
        // The picture is saved inside the loop because the panel is discarded once run returns.
        saved = uitest::savePanelPng(panel, screenshotPath("room_selector"));
        uitest::commit(panel, RM_SLCTR_QUIT);
    });
    EXPECT_TRUE(saved);
}
