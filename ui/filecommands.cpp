#include "ui/filecommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/courseedit.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/importremap.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/workspace.h"
#include "ui/documentprogress.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "storage/csvexport.h"
#include "storage/xmlreader.h"
#include "storage/xmlwriter.h"
#include "ui/dialogs.h"
#include "ui/listfills.h"
#include "ui/langtexts.h"
#include "ui/loadreport.h"
#include "ui/notallocated.h"
#include "ui/panelhandles.h"
#include "ui/startup.h"
#include "ui/weektable.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

std::string currentFilePath;

std::string failureText(const std::string &what, const std::string &path, const std::string &why,
                        std::size_t whyLength)
{
    std::string text = what;
    if (!path.empty())
        text += "\n\n" + pathForDisplay(path);
    // The why can quote the file (a declared encoding of any length); only
    // its start, so the message still fits on the screen. It names files as
    // the file system does (UTF-8), so it is shown as the path is.
    if (!why.empty()) {
        const std::string shown = utf8ForDisplay(why);
        text += "\n" + (shown.size() > whyLength ? cutShownText(shown, whyLength) + "..." : shown);
    }
    return text;
}

namespace {

const char *const DOCUMENT_DIRECTORY = "samples";

// Chooser for a document; the chosen path, or "" unless the result is one
// of those accepted.
std::string chooseFile(const char *pattern, const std::string &title, int button, bool newNameAllowed)
{
    std::string path;
    int result = FileSelectPopup(DOCUMENT_DIRECTORY, pattern, title, button, path);
    if (result == VAL_EXISTING_FILE_SELECTED || (newNameAllowed && result == VAL_NEW_FILE_SELECTED))
        return path;
    return {};
}


void resetSelectionFilters()
{
    completeSelectionFilter(&groupsEditorFilter);
    completeSelectionFilter(&groupViewFilter);
    completeSelectionFilter(&courseViewFilter);
    completeSelectionFilter(&studentViewFilter);
}

// Leaves an empty year: only the no-programme entry, no courses, no lists.
// The entry is kept as the document had it (its name and year count are
// the planner's) unless there is none to keep.
void emptyYear(bool keepNoProgramEntry)
{
    branchCount = 0;
    groupCount = 0;
    roomCount = 0;
    tutorCount = 0;
    if (!keepNoProgramEntry || studyProgramCount < 1) {
        StudyProgram &none = studyProgramArray[0];
        none.id = 0;
        setFixedText(none.name, XMH_NO_PROGRAMS);
        none.years = 4;
    }
    studyProgramCount = 1;
    scheduleEntityCount = 0;
    studentCount = 0;
    freeAllCourses();
    clearPropertyList(&roomProperties);
    clearPropertyList(&executionTypes);
}

// The file that was opened with losses, until a save replaces it: saving
// over it then asks first, so a planner cannot shrink a file by accident.
std::string lossyFilePath;

// 1 go on with a save to `path`, 0 the planner would rather not.
int confirmSaveOver(const std::string &path)
{
    if (lossyFilePath.empty() || lossyFilePath != path)
        return 1;
    return askYesNo(WARNING_TITLE, MAIN_SAVE_OVER_LOSSY_FILE) ? 1 : 0;
}

// The chooser for a file to write, its name completed with `extension`
// when the planner typed none. 0 with the path, -1 when there is none.
int askForNewFilePath(const char *pattern, const char *extension, std::string &path)
{
    path = chooseFile(pattern, MAIN_SAVE_FILE_TITLE, VAL_SAVE_BUTTON, true);
    if (path.empty())
        return -1;
    std::string completed = withExtension(path, extension);
    // The chooser never asks about a name already taken: it could ask only
    // about the name as typed, not about the one the extension makes. So
    // the question is asked here, once, for the file that will be written,
    // and No (the safe answer) is also Enter's.
    if (FileExists(completed) &&
        GenericMessagePopup(WARNING_TITLE, formatMessage(MAIN_REPLACE_FILE, pathForDisplay(completed)), YES_TEXT,
                            NO_TEXT, "", nullptr, 0, 2, 2) != 1) {
        path.clear();
        return -1;
    }
    path = completed;
    return 0;
}

int askForSavePath(std::string &path)
{
    return askForNewFilePath("*.xml", "xml", path);
}

// Save and save as after the chooser: the new path becomes the document's
// only once the document is safely written there.
int saveUnderNewPath(const std::string &path)
{
    std::string previous = currentFilePath;
    currentFilePath = path;
    // The planner chose the name in the chooser just now: no question.
    if (saveXmlToCurrentFile(0) != 0) {
        currentFilePath = previous;
        return -1;
    }
    setMainTitle(currentFilePath);
    return 0;
}

}  // namespace

std::string withExtension(const std::string &path, const std::string &extension)
{
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // A leading dot names a hidden file, not an extension.
    size_t dot = path.find('.', nameStart + 1);
    if (nameStart >= path.size() || (dot != std::string::npos && dot + 1 < path.size()))
        return path;
    if (dot != std::string::npos)  // "year." : the dot the planner typed stays the only one
        return path + extension;
    return path + "." + extension;
}

std::string withDocumentExtension(const std::string &path)
{
    return withExtension(path, "xml");
}

void setDocumentModified(int modified)
{
    SetCtrlAttribute(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED, modified ? 0 : 1);
}

int isDocumentModified()
{
    int dimmed = 1;
    GetCtrlAttribute(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED, dimmed);
    return dimmed ? 0 : 1;
}

std::string mainTitleText(const std::string &path)
{
    std::string title = std::string("Tulvo Duzudoder") + " " + "3.0";
    if (!path.empty())
        title += " - " + pathForDisplay(path);
    return title;
}

void setMainTitle(const std::string &path)
{
    SetPanelAttribute(workspacePanel, ATTR_TITLE, mainTitleText(path));
}

int saveXmlToCurrentFile(int askOverLossyFile)
{
    if (askOverLossyFile && !confirmSaveOver(currentFilePath))
        return 1;
    SetWaitCursor(1);
    std::string error;
    int result;
    {
        // Shown only while the file is written, not under the outcome's message.
        DocumentProgressPanel progress;
        result = writeXmlFile(currentFilePath.c_str(), roomArray, roomCount, tutorArray, tutorCount, studyProgramArray,
                              studyProgramCount, branchArray, branchCount, groupArray, groupCount, &courseMap,
                              scheduleEntityArray, scheduleEntityCount, studentArray, studentCount, &roomProperties,
                              &executionTypes, &progress, &error);
    }
    SetWaitCursor(0);
    if (result != 0) {
        // The previous file is untouched (the writer replaces it only when
        // the new one is complete); the changes are still only in memory.
        setDocumentModified(1);
        showMessage(ERROR_TITLE, failureText(MAIN_SAVE_FAILED, currentFilePath, error));
        return -1;
    }
    if (lossyFilePath == currentFilePath)
        lossyFilePath.clear();
    setDocumentModified(0);
    return 0;
}

int saveXmlFile()
{
    if (!currentFilePath.empty())
        return saveXmlToCurrentFile();
    std::string path;
    if (askForSavePath(path) != 0)
        return 1;
    return saveUnderNewPath(path);
}

// Ids handed out or deleted in the year being replaced are that year's: the
// next one hands out ids from its own largest. So is the turn part chosen
// in the report of lessons not placed.
void forgetStateOfReplacedYear()
{
    forgetIdsIssued();
    nextTurnId = 1;
    nextTurnPartId = 1;
    forgetUnallocatedChoice();
}

void startEmptyDocument()
{
    emptyYear(false);
    forgetStateOfReplacedYear();
    recountScheduledUnits();
    currentFilePath.clear();
    resetSelectionFilters();
    setMainTitle(currentFilePath);
    refreshRoomAndTutorLists();
    fillAllUnitTables();
    refreshWorkspace();
    setDocumentModified(0);
}

int loadDocument(const std::string &path, int report)
{
    SetWaitCursor(1);
    std::string error;
    int result = -1;
    XmlReadReport losses;
    // A file that is no timetable document must not cost the planner the
    // year on screen, so it is parsed whole before anything is emptied; the
    // same parse is then read.
    XmlSourceDocument source;
    bool emptied = false;
    if (source.load(path.c_str(), error) == 0) {
        emptied = true;
        studyProgramCount = 0;
        branchCount = 0;
        groupCount = 0;
        roomCount = 0;
        tutorCount = 0;
        scheduleEntityCount = 0;
        studentCount = 0;
        freeAllCourses();
        forgetStateOfReplacedYear();
        {
            DocumentProgressPanel progress;
            result = readXmlDocument(source, openYearTargets(), &progress, &losses);
        }
        if (result != 0) {
            startEmptyDocument();
        } else {
            currentFilePath = path;
            lossyFilePath = losses.lossy() ? path : std::string();
            recountScheduledUnits();
            resetSelectionFilters();
            setMainTitle(currentFilePath);
            refreshRoomAndTutorLists();
            fillAllUnitTables();
            refreshWorkspace();
            setDocumentModified(0);
        }
        // The document brought its own school year: the week shown keeps
        // its number and gets that year's dates.
        if (workspacePanel > 0)
            updateWeekSlider(workspacePanel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, getSelectedWeek());
    }
    SetWaitCursor(0);
    // Say what is open now: the document as it was, or an empty year.
    if (result != 0 && report != LOAD_SILENT)
        showMessage(ERROR_TITLE, failureText(report == LOAD_AT_START ? MAIN_START_DOCUMENT_FAILED
                                             : emptied             ? MAIN_LOAD_FAILED_EMPTIED
                                                                   : MAIN_LOAD_FAILED,
                                             path, error));
    if (result == 0)
        showLoadReport(path, losses);
    return result;
}

void NewFileCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (!confirmDiscardChanges())
        return;
    if (askYesNo("", MAIN_PRESERVE_DATA)) {
        setDocumentModified(1);  // the kept data is in no file yet
    } else {
        emptyYear(true);
        setDocumentModified(0);
    }
    scheduleEntityCount = 0;
    studentCount = 0;
    forgetStateOfReplacedYear();
    recountScheduledUnits();
    currentFilePath.clear();
    setMainTitle("");
    refreshRoomAndTutorLists();
    fillWeekTable(workspacePanel, WORKSPACE_TABLE, nullptr);
    refreshWorkspace();
}

void LoadXmlCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (!confirmDiscardChanges())
        return;
    std::string path = chooseFile("*.xml", MAIN_LOAD_FILE_TITLE, VAL_LOAD_BUTTON, false);
    if (path.empty())
        return;
    loadDocument(path, 1);
    // The chooser and the progress window are gone: the keys (Alt+F among
    // them) go to the main window again, not to no window at all.
    SetActivePanel(workspacePanel);
}

void SaveXmlCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    saveXmlFile();
}

int SaveButtonCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        saveXmlFile();
    return 0;
}

void SaveAsXmlCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path;
    if (askForSavePath(path) != 0)
        return;
    saveUnderNewPath(path);
}

namespace {

std::string chooseImportFile(const std::string &title)
{
    if (!confirmDiscardChanges())
        return {};
    return chooseFile("*.xml", title, VAL_LOAD_BUTTON, false);
}

// Reads the sections `targets` names from another document; 0 when read,
// else the planner has been told why and nothing was changed.
int readImportedSections(const std::string &path, const XmlReadTargets &targets)
{
    SetWaitCursor(1);
    XmlReadReport report;
    int result = readXmlFile(path.c_str(), targets, nullptr, &report);
    SetWaitCursor(0);
    if (result != 0)
        showMessage(ERROR_TITLE, failureText(MAIN_IMPORT_FAILED, path, report.error));
    else
        showLoadReport(path, report);
    return result;
}

// The other document's room-property list, for as long as its rooms are
// looked at.
struct OtherPropertyList {
    PropertyList list = {};
    OtherPropertyList() { preparePropertyList(&list); }
    ~OtherPropertyList() { discardPropertyList(&list); }
    OtherPropertyList(const OtherPropertyList &) = delete;
    OtherPropertyList &operator=(const OtherPropertyList &) = delete;
};

// The other document's courses, for the weeks of lessons stored without them.
struct OtherCourses {
    Map map = newCourseMap(64, 64);
    OtherCourses() = default;
    ~OtherCourses()
    {
        PurgeElementsFromMap(&map);
        DiscardMap(&map);
    }
    OtherCourses(const OtherCourses &) = delete;
    OtherCourses &operator=(const OtherCourses &) = delete;
};

// Names joined for a message; past the first few, how many more.
std::string namesForMessage(const std::vector<std::string> &names)
{
    constexpr std::size_t SHOWN = 10;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < SHOWN; i++)
        text += (i ? ", " : "") + names[i];
    if (names.size() > SHOWN)
        text += " " + formatMessage(LTR_LOST_MORE, static_cast<int>(names.size() - SHOWN));
    return text;
}

std::string recordChangesText(const std::string &format, const ImportRecordCounts &r)
{
    return formatMessage(format, r.gone, r.come, r.changed, r.blocked.gone, r.blocked.come, r.blocked.records,
                         r.notes.gone, r.notes.come, r.notes.records);
}

// What the room import changes beyond the references: the same lines in
// the question and in the closing message.
std::string roomRecordChangesText(const RoomImportPlan &plan)
{
    std::string text = recordChangesText(MAIN_IMPORT_ROOMS_RECORDS, plan.records);
    if (!plan.addedProperties.empty())
        text += "\n" + formatMessage(MAIN_IMPORT_ROOMS_PROPERTIES, static_cast<int>(plan.addedProperties.size()),
                                      namesForMessage(plan.addedProperties));
    return text;
}

// The rooms a block import blocks, each with its cells.
std::string blockedRoomsText(const BlockImportPlan &plan)
{
    std::vector<std::string> rooms;
    for (const BlockImportRoom &room : plan.rooms)
        if (const Room *record = getRoomById(roomArray, roomCount, room.roomId))
            rooms.push_back(std::string(record->name) + " (" + std::to_string(room.cells) + ")");
    return namesForMessage(rooms);
}

}  // namespace

void ImportRoomsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path = chooseImportFile(MAIN_ROOM_DATA_FILE_SELECT);
    if (path.empty())
        return;
    // Read aside first: the year changes only once the planner has heard
    // what the replacement does to the lessons, turns and tutors naming
    // rooms, and to the rooms themselves. Their properties are named by the
    // other document's list, which is read with them.
    std::unique_ptr<Room[]> rooms(new Room[ROOM_CAPACITY]);
    OtherPropertyList properties;
    int count = -1;  // stays so when the document has no list of rooms
    XmlReadTargets targets;
    targets.rooms = rooms.get();
    targets.roomCount = &count;
    targets.roomProperties = &properties.list;
    if (readImportedSections(path, targets) != 0)
        return;
    if (count < 0) {
        showMessage(MESSAGE_TITLE, MAIN_IMPORT_ROOMS_MISSING);
        return;
    }
    RoomImportPlan plan = planRoomImport(rooms.get(), count, &properties.list);
    const std::string changes = roomRecordChangesText(plan);
    const std::string question = formatMessage(MAIN_IMPORT_ROOMS_QUESTION, plan.yearRooms, count, plan.cleared.lessons,
                                               plan.cleared.turns, plan.cleared.tutors, plan.moved.total());
    if (!askYesNoKeepingWork(WARNING_TITLE, question + "\n" + changes))
        return;
    applyRoomImport(plan, rooms.get(), count);
    fillRoomLists();
    if (roomCount > 0)
        refreshWorkspace();
    setDocumentModified(1);
    showMessage(MESSAGE_TITLE, formatMessage(MAIN_IMPORT_ROOMS_DONE, count, plan.moved.total(),
                                             plan.cleared.lessons, plan.cleared.turns, plan.cleared.tutors) +
                                   "\n" + changes);
}

void ImportTutorsFromFileCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path = chooseImportFile(MAIN_IMPORT_TUTORS_FILE_SELECT);
    if (path.empty())
        return;
    // The other document's rooms are read too, only so its tutors' default
    // rooms can be followed by name; the year's rooms stay.
    std::unique_ptr<Tutor[]> tutors(new Tutor[TUTOR_CAPACITY]);
    std::unique_ptr<Room[]> rooms(new Room[ROOM_CAPACITY]);
    int count = -1, roomsRead = 0;
    XmlReadTargets targets;
    targets.tutors = tutors.get();
    targets.tutorCount = &count;
    targets.rooms = rooms.get();
    targets.roomCount = &roomsRead;
    if (readImportedSections(path, targets) != 0)
        return;
    if (count < 0) {
        showMessage(MESSAGE_TITLE, MAIN_IMPORT_TUTORS_MISSING);
        return;
    }
    TutorImportPlan plan = planTutorImport(tutors.get(), count, rooms.get(), roomsRead);
    const std::string changes = recordChangesText(MAIN_IMPORT_TUTORS_RECORDS, plan.records);
    const std::string question = formatMessage(MAIN_IMPORT_TUTORS_QUESTION, plan.yearTutors, count, plan.turnsCleared,
                                               plan.turnsMoved, plan.defaultRoomsCleared);
    if (!askYesNoKeepingWork(WARNING_TITLE, question + "\n" + changes))
        return;
    applyTutorImport(plan, tutors.get(), count);
    fillTutorList();
    refreshWorkspace();
    setDocumentModified(1);
    showMessage(MESSAGE_TITLE, formatMessage(MAIN_IMPORT_TUTORS_DONE, count, plan.turnsMoved, plan.turnsCleared,
                                             plan.defaultRoomsCleared) +
                                   "\n" + changes);
}

void ImportBlocksCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path = chooseImportFile(MAIN_IMPORT_BLOCKS_FILE_SELECT);
    if (path.empty())
        return;
    // The other document's rooms give its lessons' rooms their names and
    // its courses the weeks of lessons stored without them; neither is
    // taken (their properties are not read).
    std::unique_ptr<Room[]> rooms(new Room[ROOM_CAPACITY]);
    std::unique_ptr<ScheduleEntity[]> lessons(new ScheduleEntity[SCHEDULE_CAPACITY]);
    OtherCourses courses;
    int roomsRead = 0, lessonsRead = 0;
    XmlReadTargets targets;
    targets.rooms = rooms.get();
    targets.roomCount = &roomsRead;
    targets.lessons = lessons.get();
    targets.lessonCount = &lessonsRead;
    targets.courses = &courses.map;
    if (readImportedSections(path, targets) != 0)
        return;
    BlockImportPlan plan = planBlockImport(rooms.get(), roomsRead, lessons.get(), lessonsRead);
    // The lessons that block nothing, each kind on a line of its own.
    std::string leftOut;
    if (plan.lessonsInMissingRooms > 0)
        leftOut += "\n" + formatMessage(MAIN_IMPORT_BLOCKS_LEFT_OUT, plan.lessonsInMissingRooms,
                                        namesForMessage(plan.missingRooms));
    if (plan.lessonsWithoutRoom > 0)
        leftOut += "\n" + formatMessage(MAIN_IMPORT_BLOCKS_NO_ROOM, plan.lessonsWithoutRoom);
    if (plan.cells == 0) {
        showMessage(MESSAGE_TITLE, formatMessage(MAIN_IMPORT_BLOCKS_NOTHING, plan.alreadyBlocked) + leftOut);
        return;
    }
    const std::string blockedRooms = blockedRoomsText(plan);
    if (!askYesNo(WARNING_TITLE, formatMessage(MAIN_IMPORT_BLOCKS_QUESTION, plan.cells, blockedRooms, plan.clashes,
                                               plan.alreadyBlocked) +
                                     leftOut))
        return;
    applyBlockImport(plan);
    refreshWorkspace();
    setDocumentModified(1);
    showMessage(MESSAGE_TITLE,
                formatMessage(MAIN_IMPORT_BLOCKS_DONE, plan.cells, blockedRooms, plan.clashes) + leftOut);
}

int exportCsvFile(const std::string &path, std::string *error)
{
    return exportCsvFile(path, csvMessageTexts(), error);
}

void CSVExportCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path;
    if (askForNewFilePath("*.csv", "csv", path) != 0)
        return;
    SetWaitCursor(1);
    std::string error;
    int result = exportCsvFile(path, &error);
    SetWaitCursor(0);
    if (result != 0)
        showMessage(ERROR_TITLE, failureText(MAIN_EXPORT_FAILED, path, error));
}

CsvTexts csvMessageTexts()
{
    CsvTexts texts;
    texts.year = CSV_YEAR;
    texts.lecturer = CSV_LECTURER;
    texts.group = CSV_GROUP;
    texts.week = CSV_WEEK;
    texts.day = CSV_DAY;
    texts.time = CSV_TIME;
    texts.room = CSV_ROOM;
    texts.from = CSV_FROM;
    texts.to = CSV_TO;
    texts.weekL = CSV_WEEK_L;
    texts.weekL2 = CSV_WEEK_L2;
    for (int d = 0; d < 6; d++)
        texts.dow[d] = CSV_DOW[d];
    return texts;
}
