// Rooms and tutors taken from another document: lessons, turns and tutors
// follow their room or tutor by name into the other document's records, or
// are left without one, and the planner is asked and told how many; the
// saved year then opens without a word about references to nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "importfixture.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

namespace {

// Each case starts from this document, reloaded silently, and the other document is always derived
// from it.
const char *const SAMPLE = "samples/sample_uni.xml";

// What names a room or tutor, by the name of what it names ("" none, "?"
// names nothing), so the year before and after an import can be compared
// whatever the ids.
struct Names {
    // Each vector follows array order (lessons, tutors) or visit order (turns), so index i stands
    // for the same record before and after an import.
    std::vector<std::string> lessonRooms, turnRooms, tutorRooms;
    std::vector<std::vector<std::string>> turnTutors;
};

// Ids of zero or below mean "no room" and give ""; a positive id with no matching room gives "?",
// a dangling reference.
std::string roomNameOf(int id)
{
    if (id <= 0)
        return "";
    const Room *room = getRoomById(roomArray, roomCount, id);
    return room ? room->name : "?";
}

// Unlike rooms, there is no "none" id: any id without a tutor gives "?"; otherwise the name is
// "surname name".
std::string tutorNameOf(int id)
{
    const Tutor *tutor = getTutorById(id);
    return tutor ? std::string(tutor->surname) + " " + tutor->name : "?";
}

// Lets the lambdas below, which capture by reference, be passed to visitTurns as one
// std::function.
void eachTurn(const std::function<void(Turn *)> &f)
{
    visitTurns([&](Turn *turn) { f(turn); });
}

// Turn tutors keep their order within each turn, so a dropped tutor shows as a shorter list rather
// than a blank.
Names namesOfYear()
{
    Names n;
    for (int i = 0; i < scheduleEntityCount; i++)
        n.lessonRooms.push_back(roomNameOf(scheduleEntityArray[i].room_id));
    eachTurn([&](Turn *turn) {
        n.turnRooms.push_back(roomNameOf(turn->room_id));
        std::vector<std::string> tutors;
        for (int k = 0; k < turn->tutors.count; k++)
            tutors.push_back(tutorNameOf(turn->tutors.items[k]));
        n.turnTutors.push_back(tutors);
    });
    for (int i = 0; i < tutorCount; i++)
        n.tutorRooms.push_back(roomNameOf(tutorArray[i].default_room));
    return n;
}

// Adds one helper to the import fixture, which builds the other document from the currently loaded
// sample.
class ImportRemap : public ImportFixture {
protected:
    // Writes another document: the sample changed by `change`; the sample
    // is then open again, unchanged and saved.
    std::string otherDocument(const std::string &name, const std::function<void()> &change)
    {
        // Runs on whatever is loaded, so the caller must have just loaded SAMPLE.
        change();
        std::string other = path(name);
        // Saving goes to the current file path, so pointing it at the new path writes the changed
        // sample there instead of over SAMPLE.
        currentFilePath = other;
        EXPECT_EQ(saveXmlToCurrentFile(0), 0);
        EXPECT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        // Clears the popup log so the import's popups start at index 0 and nothing from saving or
        // loading is counted.
        uitest::clearPopupLog();
        return other;
    }
};

// Every reference names a record the year has.
void expectEveryReferenceValid()
{
    // "" (no room) passes; only "?" fails, so clearing a reference is allowed but leaving it
    // pointing at nothing is not.
    for (int i = 0; i < scheduleEntityCount; i++)
        EXPECT_NE(roomNameOf(scheduleEntityArray[i].room_id), "?") << "lesson " << scheduleEntityArray[i].id;
    eachTurn([](Turn *turn) {
        EXPECT_NE(roomNameOf(turn->room_id), "?") << "turn " << turn->id;
        for (int k = 0; k < turn->tutors.count; k++)
            EXPECT_NE(tutorNameOf(turn->tutors.items[k]), "?") << "turn " << turn->id;
    });
    for (int i = 0; i < tutorCount; i++)
        EXPECT_NE(roomNameOf(tutorArray[i].default_room), "?") << "tutor " << tutorArray[i].id;
}

// What a reference to `name` becomes when only `kept` names remain: the
// same name, or none.
std::string follow(const std::string &name, const std::set<std::string> &kept)
{
    // For example, with kept = {"Lab"}: "Lab" stays "Lab", "Hall" becomes "", and "" stays "".
    return name.empty() || kept.count(name) ? name : "";
}

}  // namespace

// The other document's rooms, and which of the year's room names it lacks.
TEST_F(ImportRemap, RoomsFollowTheirNameOrAreCleared)
{
    // accept picks the answer to the import question: 1 (yes) or 2 (no).
    struct Case {
        const char *what;
        std::function<void()> change;  // makes the other document from the sample
        bool accept;
    } cases[] = {
        {"the same rooms under other ids, in reverse order",
         [] {
             // Reversing the order and then numbering from 500 keeps every name while moving ids,
             // so references must be found again by name.
             for (int i = 0; i < roomCount / 2; i++)
                 swapRooms(&roomArray[i], &roomArray[roomCount - 1 - i]);
             for (int i = 0; i < roomCount; i++)
                 roomArray[i].id = 500 + i;
         },
         true},
        {"one room only", [] { roomCount = 1; }, true},
        {"its room 3 is another room: no lesson may move into it",
         [] {
             // ASSERT_NE works inside this lambda because it returns void; a missing room 3 stops
             // the case rather than dereferencing null.
             Room *third = getRoomById(roomArray, roomCount, 3);
             ASSERT_NE(third, nullptr);
             // Renaming room 3 means the year's room of id 3 no longer has its name in the other
             // document, so its references are counted as cleared even though the id still exists
             // there.
             setFixedText(third->name, "Boiler house");
         },
         true},
        {"no rooms at all", [] { roomCount = 0; }, true},
        {"answered No", [] { roomCount = 1; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads the sample, so an accepted import in one case does not carry into the
        // next.
        ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        const std::string other = otherDocument("other_rooms.xml", c.change);
        // Counted after otherDocument has reopened the unchanged sample, so these are the year's
        // own rooms.
        const int yearRooms = roomCount;
        const Names before = namesOfYear();
        // Built by a lambda that is called at once, so the id-to-name map can be const.
        const std::map<int, std::string> yearRoomNames = [] {
            std::map<int, std::string> names;
            for (int i = 0; i < roomCount; i++)
                names[roomArray[i].id] = roomArray[i].name;
            return names;
        }();

        // What the other document holds, read by opening it.
        ASSERT_EQ(loadDocument(other, LOAD_SILENT), 0);
        const int otherRooms = roomCount;
        std::set<std::string> kept;
        // emplace keeps the first id when two rooms share a name, which is the id tally compares
        // against.
        std::map<std::string, int> otherIdOfName;
        for (int i = 0; i < roomCount; i++) {
            kept.insert(roomArray[i].name);
            otherIdOfName.emplace(roomArray[i].name, roomArray[i].id);
        }
        // Reloading the sample clears the state left by opening the other document; the popup log
        // is cleared again for the same reason.
        ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        uitest::clearPopupLog();

        // The counts the planner should be given, worked out here.
        int clearedLessons = 0, clearedTurns = 0, clearedTutors = 0, moved = 0;
        // A reference is skipped when empty. It counts as cleared when its id is unknown in the
        // year or its name is absent from the other document. It counts as moved when the name is
        // kept under another id. Example: room 2 named "Lab" becomes id 501 in the other document,
        // so +1 moved; a room whose name is not there gives +1 cleared.
        auto tally = [&](int id, int *cleared) {
            if (id <= 0)
                return;
            auto name = yearRoomNames.find(id);
            if (name == yearRoomNames.end() || !kept.count(name->second))
                ++*cleared;
            else if (otherIdOfName.at(name->second) != id)
                ++moved;
        };
        for (int i = 0; i < scheduleEntityCount; i++)
            tally(scheduleEntityArray[i].room_id, &clearedLessons);
        eachTurn([&](Turn *turn) { tally(turn->room_id, &clearedTurns); });
        for (int i = 0; i < tutorCount; i++)
            tally(tutorArray[i].default_room, &clearedTutors);

        // Answers are queued before the menu command runs: first the file to import, then the
        // answer to the question.
        uitest::answerNextFile(other);
        uitest::answerNextGeneric(c.accept ? 1 : 2);
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS);
        const auto &log = uitest::popupLog();
        // The question is the second popup; only its title and opening text are checked.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[1].title, WARNING_TITLE);
        // Followed by what goes and comes with the rooms themselves.
        EXPECT_EQ(log[1].text.rfind(formatMessage(MAIN_IMPORT_ROOMS_QUESTION, yearRooms, otherRooms, clearedLessons,
                                                  clearedTurns, clearedTutors, moved) +
                                        "\n",
                                    0),
                  0u)
            << log[1].text;

        // Answering No must leave the rooms, every reference, and the dimmed save state unchanged,
        // with no report popup.
        if (!c.accept) {
            EXPECT_EQ(log.size(), 2u);
            EXPECT_EQ(roomCount, yearRooms);
            EXPECT_EQ(saveDimmed(), 1);
            const Names after = namesOfYear();
            EXPECT_EQ(after.lessonRooms, before.lessonRooms);
            EXPECT_EQ(after.turnRooms, before.turnRooms);
            EXPECT_EQ(after.tutorRooms, before.tutorRooms);
            continue;
        }
        // Answering Yes adds exactly one more popup, the report, whose counts match the question's
        // except for the room totals.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2].text.rfind(formatMessage(MAIN_IMPORT_ROOMS_DONE, otherRooms, moved, clearedLessons,
                                                  clearedTurns, clearedTutors) +
                                        "\n",
                                    0),
                  0u)
            << log[2].text;
        EXPECT_EQ(roomCount, otherRooms);
        EXPECT_EQ(saveDimmed(), 0);
        // Starts at -1 so that a call leaving the value untouched cannot match the room count.
        int ringItems = -1;
        GetNumListItems(workspacePanel, WORKSPACE_ROOM, ringItems);
        EXPECT_EQ(ringItems, otherRooms);

        // References are checked after saving and reopening, so the test covers what the saved
        // file holds and not just memory.
        saveAndReopen();
        expectEveryReferenceValid();
        const Names after = namesOfYear();
        ASSERT_EQ(after.lessonRooms.size(), before.lessonRooms.size());
        for (std::size_t i = 0; i < before.lessonRooms.size(); i++)
            EXPECT_EQ(after.lessonRooms[i], follow(before.lessonRooms[i], kept)) << "lesson " << i;
        ASSERT_EQ(after.turnRooms.size(), before.turnRooms.size());
        for (std::size_t i = 0; i < before.turnRooms.size(); i++)
            EXPECT_EQ(after.turnRooms[i], follow(before.turnRooms[i], kept)) << "turn " << i;
        ASSERT_EQ(after.tutorRooms.size(), before.tutorRooms.size());
        for (std::size_t i = 0; i < before.tutorRooms.size(); i++)
            EXPECT_EQ(after.tutorRooms[i], follow(before.tutorRooms[i], kept)) << "tutor " << i;
    }
}

// The other document's tutors, and which of the year's tutors it lacks.
TEST_F(ImportRemap, TurnsFollowTheirTutorsByNameOrLoseThem)
{
    struct Case {
        const char *what;
        std::function<void()> change;
        bool accept;
        // The other document names a room it does not have: its load
        // report comes before the question.
        bool reported = false;
    } cases[] = {
        {"the same tutors under other ids",
         [] {
             // Every tutor keeps its name under a new id, so turns' tutor ids must be mapped by
             // name.
             for (int i = 0; i < tutorCount; i++)
                 tutorArray[i].id += 1000;
         },
         true},
        {"one tutor only, with a default room the year has under another id",
         [] {
             // Needs at least two rooms in the sample. The other document's only tutor points to
             // room 1's name under an id the year lacks, so its default room must be found by
             // name.
             tutorCount = 1;
             tutorArray[0].default_room = roomArray[1].id + 700;
             roomArray[1].id += 700;
         },
         true},
        {"a tutor renamed, and a default room of no room",
         [] {
             // The renamed tutor matches no year tutor by name, so turns with the old tutor lose
             // it.
             setFixedText(tutorArray[0].surname, "Somebody");
             // This case sets reported, so the test expects a load report before the question.
             tutorArray[1].default_room = 9999;
         },
         true, true},
        {"answered No", [] { tutorCount = 1; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        const std::string other = otherDocument("other_tutors.xml", c.change);
        const int yearTutors = tutorCount;
        const Names before = namesOfYear();
        std::map<int, std::string> yearTutorNames;
        for (int i = 0; i < tutorCount; i++)
            yearTutorNames[tutorArray[i].id] = tutorNameOf(tutorArray[i].id);

        ASSERT_EQ(loadDocument(other, LOAD_SILENT), 0);
        const int otherTutors = tutorCount;
        std::set<std::string> kept;
        std::map<std::string, int> otherIdOfName;
        std::vector<std::string> otherDefaultRooms;  // by the name of the other document's room
        for (int i = 0; i < tutorCount; i++) {
            kept.insert(tutorNameOf(tutorArray[i].id));
            otherIdOfName.emplace(tutorNameOf(tutorArray[i].id), tutorArray[i].id);
            // Stores the room name as the other document sees it; after import it is looked up
            // among the year's rooms by name.
            otherDefaultRooms.push_back(roomNameOf(tutorArray[i].default_room));
        }
        ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        uitest::clearPopupLog();
        std::set<std::string> yearRoomNames;
        for (int i = 0; i < roomCount; i++)
            yearRoomNames.insert(roomArray[i].name);

        // A turn is counted once per kind however many tutors it has. For example, a turn with one
        // tutor kept under a new id and one dropped adds 1 to turnsCleared and 1 to turnsMoved.
        int turnsCleared = 0, turnsMoved = 0, roomsCleared = 0;
        eachTurn([&](Turn *turn) {
            bool cleared = false, moved = false;
            for (int k = 0; k < turn->tutors.count; k++) {
                auto name = yearTutorNames.find(turn->tutors.items[k]);
                if (name == yearTutorNames.end() || !kept.count(name->second))
                    cleared = true;
                else if (otherIdOfName.at(name->second) != turn->tutors.items[k])
                    moved = true;
            }
            turnsCleared += cleared;
            turnsMoved += moved;
        });
        // Only a named default room absent from the year counts; an empty one does not.
        for (const std::string &room : otherDefaultRooms)
            roomsCleared += !room.empty() && !yearRoomNames.count(room);

        uitest::answerNextFile(other);
        // The load report of the other document is a popup that needs its own answer before the
        // question.
        if (c.reported)
            uitest::answerNextGeneric(1);
        uitest::answerNextGeneric(c.accept ? 1 : 2);
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS);
        const auto &log = uitest::popupLog();
        // The question moves one place down when a load report comes first.
        const std::size_t q = c.reported ? 2 : 1;
        ASSERT_GE(log.size(), q + 1);
        EXPECT_EQ(log[q].text.rfind(formatMessage(MAIN_IMPORT_TUTORS_QUESTION, yearTutors, otherTutors, turnsCleared,
                                                  turnsMoved, roomsCleared) +
                                        "\n",
                                    0),
                  0u)
            << log[q].text;
        if (!c.accept) {
            EXPECT_EQ(log.size(), q + 1);
            EXPECT_EQ(tutorCount, yearTutors);
            EXPECT_EQ(saveDimmed(), 1);
            // On No, every turn keeps its tutor names in order.
            EXPECT_EQ(namesOfYear().turnTutors, before.turnTutors);
            continue;
        }
        ASSERT_EQ(log.size(), q + 2);
        EXPECT_EQ(log[q + 1].text.rfind(
                      formatMessage(MAIN_IMPORT_TUTORS_DONE, otherTutors, turnsMoved, turnsCleared, roomsCleared) + "\n",
                      0),
                  0u)
            << log[q + 1].text;
        EXPECT_EQ(tutorCount, otherTutors);
        EXPECT_EQ(saveDimmed(), 0);

        saveAndReopen();
        expectEveryReferenceValid();
        const Names after = namesOfYear();
        ASSERT_EQ(after.turnTutors.size(), before.turnTutors.size());
        for (std::size_t t = 0; t < before.turnTutors.size(); t++) {
            // Tutors whose names are gone are dropped while the rest keep their order; for
            // example, {"A x", "B y"} with only "A x" kept gives {"A x"}.
            std::vector<std::string> expected;
            for (const std::string &name : before.turnTutors[t])
                if (kept.count(name))
                    expected.push_back(name);
            EXPECT_EQ(after.turnTutors[t], expected) << "turn " << t;
        }
        // Each imported tutor's default room is the year's room of the name
        // its room had in the other document, or none.
        ASSERT_EQ(after.tutorRooms.size(), otherDefaultRooms.size());
        for (std::size_t i = 0; i < otherDefaultRooms.size(); i++)
            EXPECT_EQ(after.tutorRooms[i], follow(otherDefaultRooms[i], yearRoomNames)) << "tutor " << i;
    }
}
