// What rooms, tutors and blocked periods taken from another document carry
// with them: each room keeps its properties by name, blocked periods and
// notes go and come with their records, and the question and the closing
// message say so; the blocked-period import blocks the cells the other
// document's lessons take in the year's rooms of the same name.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "importfixture.h"
#include "model/blockedit.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/weekgrid.h"
#include "platform/msgformat.h"
#include "support/filetext.h"
#include "support/realpopups.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

namespace {

const char *const SAMPLE = "samples/sample_uni.xml";

// A cell of one week: week, day, unit and its code.
using Cell = std::tuple<int, int, int, int>;

std::set<Cell> cellsOf(const PeriodGridList &list)
{
    std::set<Cell> cells;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++)
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++)
                if (int code = getWeekGridCode(&list, week, day, unit))
                    cells.insert({week, day, unit, code});
    return cells;
}

// What the lists show of each room, by its name.
struct RoomView {
    std::vector<std::string> properties;  // sorted
    std::set<Cell> blocked;
    int seats = 0;
};

std::map<std::string, RoomView> roomsByName()
{
    std::map<std::string, RoomView> rooms;
    for (int i = 0; i < roomCount; i++) {
        RoomView view;
        const IntList &ids = roomArray[i].room_properties;
        for (int k = 0; k < ids.count; k++) {
            const char *name = getPropertyNameById(&roomProperties, ids.items[k]);
            view.properties.push_back(name ? name : "?");
        }
        std::sort(view.properties.begin(), view.properties.end());
        view.blocked = cellsOf(roomArray[i].reservations);
        view.seats = roomArray[i].num_of_seats;
        rooms.emplace(roomArray[i].name, view);
    }
    return rooms;
}

std::map<std::string, std::set<Cell>> tutorCellsByName()
{
    std::map<std::string, std::set<Cell>> tutors;
    for (int i = 0; i < tutorCount; i++)
        tutors.emplace(std::string(tutorArray[i].surname) + " " + tutorArray[i].name,
                       cellsOf(tutorArray[i].reservations));
    return tutors;
}

// Paints `code` into the cells day, units first..last of weeks from..to.
void paint(PeriodGridList *reservations, PeriodGridList *comments, int from, int to, int day, int first, int last,
           int code)
{
    auto buffer = std::make_unique<BlockWeekBuffer>();
    loadBlockWeeks(buffer.get(), reservations, comments);
    for (int week = from; week <= to; week++)
        for (int unit = first; unit <= last; unit++)
            blockWeek(buffer.get(), week)->codes[day][unit] = code;
    ASSERT_EQ(storeBlockWeeks(buffer.get(), reservations, comments), 0);
}

Room &roomNamed(const std::string &prefix)
{
    for (int i = 0; i < roomCount; i++)
        if (std::string(roomArray[i].name).rfind(prefix, 0) == 0)
            return roomArray[i];
    ADD_FAILURE() << "no room " << prefix;
    return roomArray[0];
}

bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

using ImportRecords = ImportFixture;

}  // namespace

// The room and tutor imports, answered No and then Yes, from documents that
// differ from the year in what the records themselves hold.
TEST_F(ImportRecords, RoomsAndTutorsCarryTheirPropertiesPeriodsAndNotesAndSaySo)
{
    struct Case {
        const char *what;
        bool tutors;                 // the tutor import, else the room import
        std::function<void()> year;  // the year, changed from the sample
        std::function<void()> other; // the other document, changed from the year
        // The counts of the record lines: records gone, come, changed;
        // blocked cells gone, come, in records; notes gone, come, in records.
        int gone, come, changed, blockedGone, blockedCome, blockedRecords, notesGone, notesCome, notesRecords;
        std::vector<std::string> added;  // property names added to the year's list
    } cases[] = {
        {"the same document", false, [] {}, [] {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {"the same rooms under other ids", false, [] {},
         [] {
             for (int i = 0; i < roomCount; i++)
                 roomArray[i].id += 500;
         },
         0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        // Property 1 is 7 in the other document, 2 is 6, and so on.
        {"property ids permuted", false, [] {},
         [] {
             for (int k = 0; k < roomProperties.count; k++)
                 roomProperties.entries[k].id = 8 - roomProperties.entries[k].id;
             for (int i = 0; i < roomCount; i++)
                 for (int k = 0; k < roomArray[i].room_properties.count; k++)
                     roomArray[i].room_properties.items[k] = 8 - roomArray[i].room_properties.items[k];
         },
         0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {"a property the year lacks", false, [] {},
         [] {
             increasePropertyListCapacity(&roomProperties, 1);
             roomProperties.entries[roomProperties.count].id = 8;
             roomProperties.entries[roomProperties.count++].name = strdup("klima");
             AddToIntList(&roomNamed("P3").room_properties, 8);
         },
         0, 0, 1, 0, 0, 0, 0, 0, 0, {"klima"}},
        // The year's P3 has six weeks of Monday 07:00-09:00 for other use
        // (24 cells); the other document's P3 has none, its P4 two weeks of
        // Tuesday 12:00-13:00 for part-time students (4 cells).
        {"blocked periods on both sides", false,
         [] {
             Room &p3 = roomNamed("P3");
             paint(&p3.reservations, &p3.comments, 5, 10, 0, 0, 3, GRID_OTHER_USE);
         },
         [] {
             clearPeriodGridList(&roomNamed("P3").reservations);
             Room &p4 = roomNamed("P4");
             paint(&p4.reservations, &p4.comments, 1, 2, 1, 10, 11, GRID_PART_TIME);
         },
         0, 0, 0, 24, 4, 2, 0, 0, 0, {}},
        // P1 holds Friday 14:00-20:00 for part-time students in weeks 1-15
        // and 21-35: 12 cells in 30 weeks.
        {"fewer seats and no blocked periods", false, [] {},
         [] {
             Room &p1 = roomNamed("P1");
             p1.num_of_seats = 150;
             clearPeriodGridList(&p1.reservations);
         },
         0, 0, 1, 360, 0, 1, 0, 0, 0, {}},
        // P2's two notes stand in weeks 3-6.
        {"a room the other document lacks, with its notes", false, [] {},
         [] {
             Room &p2 = roomNamed("P2");
             ASSERT_EQ(deleteRoomById(roomArray, roomCount, p2.id), 0);
         },
         1, 0, 0, 0, 0, 0, 8, 0, 1, {}},
        // Žnidaršič wants Wednesday 09:00-11:00 in weeks 1-3 (12 cells)
        // and has a password in the other document.
        {"a tutor's wanted periods and password", true, [] {},
         [] {
             Tutor &tutor = tutorArray[1];
             tutor.password = "secret";
             paint(&tutor.reservations, &tutor.comments, 1, 3, 2, 4, 7, GRID_WANTED);
         },
         0, 0, 1, 0, 12, 1, 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
        c.year();
        saveYearAs("year.xml");
        c.other();
        currentFilePath = path("other.xml");
        ASSERT_EQ(saveXmlToCurrentFile(0), 0);
        // What the other document holds, as it opens.
        ASSERT_EQ(loadDocument(path("other.xml"), LOAD_SILENT), 0);
        const std::map<std::string, RoomView> otherRooms = roomsByName();
        const std::map<std::string, std::set<Cell>> otherTutors = tutorCellsByName();
        ASSERT_EQ(loadDocument(path("year.xml"), LOAD_SILENT), 0);
        const std::string before = yearBytes();

        const std::string records = formatMessage(
            c.tutors ? MAIN_IMPORT_TUTORS_RECORDS : MAIN_IMPORT_ROOMS_RECORDS, c.gone, c.come, c.changed,
            c.blockedGone, c.blockedCome, c.blockedRecords, c.notesGone, c.notesCome, c.notesRecords);
        std::string added;
        for (const std::string &name : c.added)
            added += (added.empty() ? "" : ", ") + name;
        const std::string told =
            records + (c.added.empty() ? std::string()
                                       : "\n" + formatMessage(MAIN_IMPORT_ROOMS_PROPERTIES,
                                                              static_cast<int>(c.added.size()), added));
        const int item = c.tutors ? MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS : MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS;

        for (bool accept : {false, true}) {
            SCOPED_TRACE(accept ? "Yes" : "No");
            uitest::clearPopupLog();
            uitest::answerNextFile(path("other.xml"));
            uitest::answerNextGeneric(accept ? 1 : 2);
            choose(item);
            const auto &log = uitest::popupLog();
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[0].title, c.tutors ? MAIN_IMPORT_TUTORS_FILE_SELECT : MAIN_ROOM_DATA_FILE_SELECT);
            const std::string question = log[1].text;
            EXPECT_EQ(question.rfind(c.tutors ? "Replace the tutors" : "Replace the rooms", 0), 0u) << question;
            EXPECT_TRUE(endsWith(question, "\n" + told)) << question;
            if (!accept) {
                EXPECT_EQ(log.size(), 2u);
                EXPECT_EQ(saveDimmed(), 1);
                EXPECT_EQ(yearBytes(), before);
                continue;
            }
            ASSERT_EQ(log.size(), 3u);
            const std::string done = log[2].text;
            EXPECT_TRUE(endsWith(done, "\n" + told)) << done;
            EXPECT_EQ(saveDimmed(), 0);
        }

        saveAndReopen();
        if (c.tutors) {
            EXPECT_EQ(tutorCellsByName(), otherTutors);
            continue;
        }
        const std::map<std::string, RoomView> after = roomsByName();
        ASSERT_EQ(after.size(), otherRooms.size());
        for (const auto &[name, room] : otherRooms) {
            SCOPED_TRACE(name);
            ASSERT_EQ(after.count(name), 1u);
            EXPECT_EQ(after.at(name).properties, room.properties);
            EXPECT_EQ(after.at(name).blocked, room.blocked);
            EXPECT_EQ(after.at(name).seats, room.seats);
        }
        for (const std::string &name : c.added) {
            bool listed = false;
            for (int k = 0; k < roomProperties.count; k++)
                listed = listed || name == roomProperties.entries[k].name;
            EXPECT_TRUE(listed) << name;
        }
    }
}

namespace {

// The other document of the blocked-period import: the sample's lessons,
// every other one a day later (Saturday's a day earlier), in a document
// whose rooms are the sample's P1, P3 and R1 under other ids, two rooms the
// year does not have (the sample's P4 and S1 renamed), and no other room:
// the lessons of the rooms left out have no room.
void makeBlockSource()
{
    std::map<int, int> newIds;
    int kept = 0;
    for (int i = 0; i < roomCount; i++) {
        const std::string name = roomArray[i].name;
        const bool shared = name.rfind("P1", 0) == 0 || name.rfind("P3", 0) == 0 || name.rfind("R1", 0) == 0;
        const bool renamed = name.rfind("P4", 0) == 0 || name.rfind("S1", 0) == 0;
        if (!shared && !renamed)
            continue;
        newIds[roomArray[i].id] = 300 + roomArray[i].id;
        if (kept != i)
            copyRoom(&roomArray[kept], &roomArray[i]);
        roomArray[kept].id = 300 + roomArray[i].id;
        clearPeriodGridList(&roomArray[kept].reservations);
        if (renamed)
            setFixedText(roomArray[kept].name, name.rfind("P4", 0) == 0 ? "Z1 Elsewhere" : "Z2 Elsewhere");
        kept++;
    }
    roomCount = kept;
    for (int i = 0; i < scheduleEntityCount; i++) {
        ScheduleEntity &lesson = scheduleEntityArray[i];
        auto found = newIds.find(lesson.room_id);
        lesson.room_id = found == newIds.end() ? 0 : found->second;
        if (i % 2 == 0)
            lesson.day = lesson.day < GRID_DAYS - 1 ? lesson.day + 1 : lesson.day - 1;
    }
    visitTurns([&](Turn *turn) {
        auto found = newIds.find(turn->room_id);
        turn->room_id = found == newIds.end() ? -1 : found->second;
    });
    for (int i = 0; i < tutorCount; i++)
        tutorArray[i].default_room = 0;
}

// A lesson of another document as the test reads it.
struct OtherLesson {
    std::string room;  // "" no room
    int day, first, duration, fromWeek, toWeek;
};

}  // namespace

// Every cell the other document's lessons take in a room the year has by
// name ends up blocked; the cells newly blocked, counted in the saved year,
// are the message's count; No leaves the year as it was.
TEST_F(ImportRecords, BlockedPeriodsComeFromTheOtherDocumentsLessonsInRoomsOfTheSameName)
{
    ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
    makeBlockSource();
    const std::string other = path("other_blocks.xml");
    currentFilePath = other;
    ASSERT_EQ(saveXmlToCurrentFile(0), 0);
    ASSERT_EQ(loadDocument(other, LOAD_SILENT), 0);
    std::vector<OtherLesson> lessons;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &l = scheduleEntityArray[i];
        const Room *room = getRoomById(roomArray, roomCount, l.room_id);
        lessons.push_back({room ? room->name : "", l.day, l.units_in_day, l.duration, l.fromWeek, l.toWeek});
    }
    ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
    const std::map<std::string, RoomView> before = roomsByName();
    const std::string bytesBefore = yearBytes();

    // What the message must say, worked out from the lessons as read.
    std::map<std::string, std::set<Cell>> taken;  // room -> week, day, unit (code 0)
    int withoutRoom = 0, inMissingRooms = 0;
    std::vector<std::string> missing;
    for (const OtherLesson &l : lessons) {
        if (l.room.empty()) {
            withoutRoom++;
            continue;
        }
        if (!before.count(l.room)) {
            inMissingRooms++;
            if (std::find(missing.begin(), missing.end(), l.room) == missing.end())
                missing.push_back(l.room);
            continue;
        }
        for (int week = l.fromWeek; week <= l.toWeek; week++)
            for (int unit = l.first; unit < l.first + l.duration; unit++)
                taken[l.room].insert({week, l.day, unit, 0});
    }
    ASSERT_EQ(taken.size(), 3u);
    ASSERT_EQ(missing.size(), 2u);
    ASSERT_GT(withoutRoom, 0);
    int already = 0;
    for (auto &[room, cells] : taken)
        for (const Cell &cell : cells)
            for (int code = 1; code <= GRID_WANTED; code++)
                already += before.at(room).blocked.count({std::get<0>(cell), std::get<1>(cell), std::get<2>(cell), code});
    std::string missingNames = missing[0] + ", " + missing[1];
    const std::string leftOut = "\n" + formatMessage(MAIN_IMPORT_BLOCKS_LEFT_OUT, inMissingRooms, missingNames) +
                                "\n" + formatMessage(MAIN_IMPORT_BLOCKS_NO_ROOM, withoutRoom);

    // No: nothing changes, nothing is marked.
    uitest::clearPopupLog();
    uitest::answerNextFile(other);
    uitest::answerNextGeneric(2);
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[0].title, MAIN_IMPORT_BLOCKS_FILE_SELECT);
    const std::string question = uitest::popupLog()[1].text;
    EXPECT_EQ(saveDimmed(), 1);
    EXPECT_EQ(yearBytes(), bytesBefore);

    // Yes.
    uitest::clearPopupLog();
    uitest::answerNextFile(other);
    uitest::answerNextGeneric(1);
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
    ASSERT_EQ(uitest::popupLog().size(), 3u);
    EXPECT_EQ(uitest::popupLog()[1].text, question);
    const std::string done = uitest::popupLog()[2].text;
    EXPECT_EQ(saveDimmed(), 0);
    saveAndReopen();

    // The cells newly blocked, counted in the saved year, room by room; the
    // clashes are those where a lesson of the year stands that week.
    const std::map<std::string, RoomView> after = roomsByName();
    int blocked = 0, clashes = 0;
    std::string rooms;
    for (int i = 0; i < roomCount; i++) {
        const std::string name = roomArray[i].name;
        int cells = 0;
        for (const Cell &cell : after.at(name).blocked) {
            if (before.at(name).blocked.count(cell))
                continue;
            const auto [week, day, unit, code] = cell;
            EXPECT_EQ(code, GRID_OTHER_USE) << name;
            EXPECT_TRUE(taken[name].count({week, day, unit, 0})) << name << " week " << week;
            cells++;
            for (int k = 0; k < scheduleEntityCount; k++) {
                const ScheduleEntity &own = scheduleEntityArray[k];
                if (own.room_id == roomArray[i].id && own.day == day && own.units_in_day <= unit &&
                    unit < own.units_in_day + own.duration && own.fromWeek <= week && week <= own.toWeek) {
                    clashes++;
                    break;
                }
            }
        }
        // Every period the year had is still there.
        for (const Cell &cell : before.at(name).blocked)
            EXPECT_TRUE(after.at(name).blocked.count(cell)) << name;
        if (cells > 0)
            rooms += (rooms.empty() ? "" : ", ") + name + " (" + std::to_string(cells) + ")";
        blocked += cells;
    }
    int takenCells = 0;
    for (auto &[room, cells] : taken)
        takenCells += static_cast<int>(cells.size());
    EXPECT_EQ(blocked + already, takenCells);
    EXPECT_GT(blocked, 0);
    EXPECT_GT(clashes, 0);
    EXPECT_EQ(question, formatMessage(MAIN_IMPORT_BLOCKS_QUESTION, blocked, rooms, clashes, already) + leftOut);
    EXPECT_EQ(done, formatMessage(MAIN_IMPORT_BLOCKS_DONE, blocked, rooms, clashes) + leftOut);

    // Taken again: every cell is blocked already, so nothing is asked and
    // the year stays as saved.
    uitest::clearPopupLog();
    uitest::answerNextFile(other);
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[1].text,
              formatMessage(MAIN_IMPORT_BLOCKS_NOTHING, takenCells) + leftOut);
    EXPECT_EQ(saveDimmed(), 1);
}

// The question as the planner sees it, answered with keys: Escape is No and
// leaves the year unmarked; Enter is Yes, and Enter closes the message.
TEST_F(ImportRecords, TheRealBlockedPeriodQuestionAnswersToEscapeAndEnter)
{
    ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
    makeBlockSource();
    // In the folder the chooser opens on, so its name is what is typed.
    const std::string name = "other_blocks.xml";
    currentFilePath = path("samples/" + name);
    ASSERT_EQ(saveXmlToCurrentFile(0), 0);
    ASSERT_EQ(loadDocument(SAMPLE, LOAD_SILENT), 0);
    const std::string bytesBefore = yearBytes();
    const int timeouts = uitest::loopTimeouts();
    std::vector<std::string> titles;
    {
        realpopups::Shown shown;
        realpopups::Answerer answers({realpopups::typedThenEnter(name), realpopups::key(KEY_ESCAPE)});
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
        titles = answers.titles();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{MAIN_IMPORT_BLOCKS_FILE_SELECT, WARNING_TITLE}));
    EXPECT_EQ(saveDimmed(), 1);
    EXPECT_EQ(yearBytes(), bytesBefore);
    {
        realpopups::Shown shown;
        realpopups::Answerer answers(
            {realpopups::typedThenEnter(name), realpopups::key(KEY_ENTER), realpopups::key(KEY_ENTER)});
        std::string shots = mainWindowScreenshot("import_blocks");
        shots.resize(shots.size() - 4);  // the popups' numbers and ".png" follow
        answers.screenshotsAs(shots);
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
        titles = answers.titles();
    }
    EXPECT_EQ(uitest::loopTimeouts(), timeouts) << "a popup was left waiting";
    EXPECT_EQ(titles, (std::vector<std::string>{MAIN_IMPORT_BLOCKS_FILE_SELECT, WARNING_TITLE, MESSAGE_TITLE}));
    EXPECT_EQ(saveDimmed(), 0);
    EXPECT_NE(yearBytes(), bytesBefore);
}
