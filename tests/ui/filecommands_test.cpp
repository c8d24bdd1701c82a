// The file and data menus: new, load, save, save as, the imports and the
// export, with their questions answered through the test hooks.
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "mainwinfixture.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/properties.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "storage/confighelper.h"
#include "support/filetext.h"
#include "ui/filecommands.h"
#include "ui/help.h"
#include "ui/langtexts.h"
#include "ui/mailcommand.h"
#include "ui/startup.h"

namespace {

class FileCommands : public MainWindowTest {
protected:
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }
    const uitest::PopupRecord &lastPopup() const { return uitest::popupLog().back(); }
};

}  // namespace

TEST_F(FileCommands, TitleShowsProductVersionAndPath)
{
    EXPECT_EQ(mainTitleText(""), "Tulvo Duzudoder 3.0");
    EXPECT_EQ(mainTitleText("a b/c.xml"), "Tulvo Duzudoder 3.0 - a b/c.xml");
}

TEST_F(FileCommands, NewKeepingMasterDataDropsLessonsAndStudents)
{
    int rooms = roomCount, tutors = tutorCount, programs = studyProgramCount, courses = courseMap.count;
    ASSERT_GT(studentCount, 0);
    uitest::answerNextGeneric(1);  // keep the master data
    choose(MENUBAR_FILE_NEW);
    EXPECT_EQ(roomCount, rooms);
    EXPECT_EQ(tutorCount, tutors);
    EXPECT_EQ(studyProgramCount, programs);
    EXPECT_EQ(courseMap.count, courses);
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(studentCount, 0);
    EXPECT_EQ(saveDimmed(), 0);  // the kept data is in no file yet
    EXPECT_EQ(title(), "Tulvo Duzudoder 3.0");
    EXPECT_EQ(currentFilePath, "");
}

TEST_F(FileCommands, NewWithoutMasterDataLeavesOnlyTheNoProgrammeEntry)
{
    uitest::answerNextGeneric(2);
    choose(MENUBAR_FILE_NEW);
    EXPECT_EQ(roomCount + tutorCount + branchCount + groupCount + scheduleEntityCount + studentCount, 0);
    EXPECT_EQ(studyProgramCount, 1);
    EXPECT_EQ(courseMap.count, 0);
    EXPECT_EQ(executionTypes.count, 0);
    EXPECT_EQ(saveDimmed(), 1);
    EXPECT_EQ(title(), "Tulvo Duzudoder 3.0");
}

TEST_F(FileCommands, NewWithoutMasterDataKeepsTheNoProgrammeEntryAsItWas)
{
    setFixedText(studyProgramArray[0].name, "Brez programa");
    studyProgramArray[0].years = 6;
    uitest::answerNextGeneric(2);
    choose(MENUBAR_FILE_NEW);
    ASSERT_EQ(studyProgramCount, 1);
    EXPECT_EQ(studyProgramArray[0].id, 0);
    EXPECT_STREQ(studyProgramArray[0].name, "Brez programa");
    EXPECT_EQ(studyProgramArray[0].years, 6);
}

TEST_F(FileCommands, NewAfterChangesAsksFirstAndNoStops)
{
    setDocumentModified(1);
    int lessons = scheduleEntityCount;
    uitest::answerNextGeneric(2);  // do not discard
    choose(MENUBAR_FILE_NEW);
    EXPECT_EQ(scheduleEntityCount, lessons);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text, MAIN_DATA_WILL_BE_LOST);
}

TEST_F(FileCommands, SaveAsThenSaveAndLoadBack)
{
    int lessons = scheduleEntityCount;
    std::string copy = path("copy.xml");
    uitest::answerNextFile(copy);
    setDocumentModified(1);
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(lastPopup().title, MAIN_SAVE_FILE_TITLE);
    EXPECT_EQ(currentFilePath, copy);
    EXPECT_EQ(title(), "Tulvo Duzudoder 3.0 - " + copy);
    EXPECT_EQ(saveDimmed(), 1);
    std::string saved = fileText(copy);
    EXPECT_NE(saved.find("<schedules"), std::string::npos);

    // Ctrl+S writes to the same path without asking.
    setDocumentModified(1);
    size_t popups = uitest::popupLog().size();
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_SAVE), 0);
    EXPECT_EQ(uitest::popupLog().size(), popups);
    EXPECT_EQ(saveDimmed(), 1);

    uitest::answerNextGeneric(2);  // a new empty year
    choose(MENUBAR_FILE_NEW);
    ASSERT_EQ(scheduleEntityCount, 0);
    uitest::answerNextFile(copy);
    choose(MENUBAR_FILE_LOAD);
    EXPECT_EQ(lastPopup().title, MAIN_LOAD_FILE_TITLE);
    EXPECT_EQ(scheduleEntityCount, lessons);
    EXPECT_EQ(currentFilePath, copy);
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(FileCommands, SaveAsAddsTheExtensionToANameWithoutOne)
{
    struct Case {
        const char *typed;
        const char *saved;
    } cases[] = {
        {"plain", "plain.xml"},
        {"dot.", "dot.xml"},
        {"kept.bak", "kept.bak"},
        {"kept.xml", "kept.xml"},
        {"in.folder/name", "in.folder/name.xml"},
        {".hidden", ".hidden.xml"},
    };
    std::filesystem::create_directory(path("in.folder"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        setDocumentModified(1);
        uitest::answerNextFile(path(c.typed));
        choose(MENUBAR_FILE_SAVEAS);
        EXPECT_EQ(currentFilePath, path(c.saved));
        EXPECT_EQ(saveDimmed(), 1);
        EXPECT_TRUE(std::filesystem::exists(path(c.saved)));
        if (std::string(c.typed) != c.saved) {
            EXPECT_FALSE(std::filesystem::exists(path(c.typed)));
        }
    }
}

TEST_F(FileCommands, SaveAsAsksBeforeTheExtensionReplacesAnotherFile)
{
    std::string other = path("year.xml");
    std::ofstream(other) << "someone else's";
    setDocumentModified(1);
    uitest::answerNextFile(path("year"));
    uitest::answerNextGeneric(2);  // do not replace it
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(lastPopup().text, formatMessage(MAIN_REPLACE_FILE, other));
    EXPECT_EQ(fileText(other), "someone else's");
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");
    EXPECT_EQ(saveDimmed(), 0);

    uitest::answerNextFile(path("year"));
    uitest::answerNextGeneric(1);  // replace it
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(currentFilePath, other);
    EXPECT_NE(fileText(other).find("<schedules"), std::string::npos);
}

TEST_F(FileCommands, SavingAnUntitledDocumentAsksAndCancelKeepsItUntitled)
{
    uitest::answerNextGeneric(1);
    choose(MENUBAR_FILE_NEW);
    ASSERT_EQ(saveDimmed(), 0);
    uitest::answerNextFile("");  // cancel
    choose(MENUBAR_FILE_SAVE);
    EXPECT_EQ(lastPopup().kind, "file");
    EXPECT_EQ(currentFilePath, "");
    EXPECT_EQ(saveDimmed(), 0);
}

TEST_F(FileCommands, AFailedSaveAsIsReportedAndKeepsTheOldPath)
{
    std::string target = path("no-such-folder/year.xml");
    setDocumentModified(1);
    uitest::answerNextFile(target);
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_NE(lastPopup().text.find(target), std::string::npos);
    EXPECT_EQ(saveDimmed(), 0);
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");
    EXPECT_EQ(title(), "Tulvo Duzudoder 3.0 - samples/sample_uni.xml");
}

// The reason names the folder as the file system spells it (UTF-8); the
// message shows it as it shows the path, every letter kept, never as raw
// bytes.
TEST_F(FileCommands, AFailedSaveIntoAFolderWithLettersShowsTheReasonReadably)
{
    const std::string folder = path("mapa \xC4\x8D \xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
    const std::string target = folder + "/missing/year.xml";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    setDocumentModified(1);
    uitest::answerNextFile(target);
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    const std::string &text = lastPopup().text;
    EXPECT_EQ(text.find("\xC4\x8D"), std::string::npos) << text;  // UTF-8 of the c with caron
    EXPECT_EQ(text.find("\xD0"), std::string::npos) << text;      // UTF-8 of the Cyrillic letters
    const std::string shown = shownToUtf8(text);
    EXPECT_NE(shown.find("\n" + target + "\n"), std::string::npos) << shown;  // the path line
    EXPECT_NE(shown.find(target + ": "), std::string::npos) << shown;         // the reason's line
}

TEST_F(FileCommands, AFailedSaveLeavesTheOldFileAndTheDocumentModified)
{
    // The document's path is a folder now: nothing can be written over it.
    std::string target = path("kept.xml");
    std::filesystem::create_directory(target);
    { std::ofstream(target + "/inside") << "previous contents"; }
    currentFilePath = target;
    setDocumentModified(0);
    EXPECT_EQ(saveXmlFile(), -1);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_EQ(fileText(target + "/inside"), "previous contents");
    EXPECT_EQ(saveDimmed(), 0);  // exit will still ask
}

TEST_F(FileCommands, LoadingAFileThatIsNoDocumentKeepsTheOpenYear)
{
    std::string junk = path("junk.xml");
    { std::ofstream(junk) << "this is not a timetable"; }
    int lessons = scheduleEntityCount;
    uitest::answerNextFile(junk);
    choose(MENUBAR_FILE_LOAD);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_EQ(scheduleEntityCount, lessons);
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");
    // So the next save can never write the open year over that file.
    EXPECT_EQ(fileText(junk), "this is not a timetable");
}

TEST_F(FileCommands, LoadCancelledChangesNothing)
{
    uitest::answerNextFile("");
    choose(MENUBAR_FILE_LOAD);
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(FileCommands, ImportRoomsAndTutorsFromAnotherDocument)
{
    // Another document with fewer rooms and tutors: a saved copy, cut down.
    int rooms = roomCount, tutors = tutorCount;
    ASSERT_GT(rooms, 1);
    std::string other = path("other.xml");
    roomCount = 1;
    tutorCount = 1;
    currentFilePath = other;
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    roomCount = rooms;
    tutorCount = tutors;

    uitest::clearPopupLog();
    uitest::answerNextFile(other);
    uitest::answerNextGeneric(1);  // replace the rooms
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS);
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog()[0].title, MAIN_ROOM_DATA_FILE_SELECT);
    EXPECT_EQ(roomCount, 1);
    EXPECT_EQ(tutorCount, tutors);
    EXPECT_EQ(saveDimmed(), 0);
    int ringItems = 0;
    GetNumListItems(workspacePanel, WORKSPACE_ROOM, ringItems);
    EXPECT_EQ(ringItems, 1);

    uitest::answerNextGeneric(1);  // discard the changes so far
    uitest::answerNextFile(other);
    uitest::answerNextGeneric(1);  // replace the tutors
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS);
    EXPECT_EQ(tutorCount, 1);

    uitest::answerNextGeneric(1);
    uitest::answerNextFile(path("missing.xml"));
    choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);  // a chooser never returns a missing file as existing
    EXPECT_EQ(tutorCount, 1);
}

// The names in a folder as the C library lists them.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

bool existsOnDisk(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every command writes and reads the very name the planner chose, in a
// folder named the same way: letters Windows-1250 holds, letters it cannot
// hold, blanks and characters a shell would act on. What is on disk is
// looked at with the C library, not through the program's own layer.
TEST_F(FileCommands, EveryCommandUsesExactlyTheChosenNameOnDisk)
{
    struct Case {
        const char *folder, *name;
    } cases[] = {
        {"plain", "year"},
        {"mapa \xC4\x8D\xC5\xA1\xC5\xBE", "urnik_ra\xC4\x8Dunalni\xC5\xA1tvo \xC5\xBDiga"},
        {"\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", "\xD0\xA0\xD0\xB0\xD1\x81\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5 \xCE\xA9"},
        {"a b;c", "two  blanks $(id) `id` 'q' \"d\" & | * ? ! #"},
    };
    const int lessons = scheduleEntityCount, rooms = roomCount;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = path(c.folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string base = folder + "/" + c.name, document = base + ".xml", csv = base + ".csv";
        // Whether the lessons saved below stand in rooms (the room import
        // further down clears them: the year has no rooms then).
        bool inRooms = false;
        for (int i = 0; i < scheduleEntityCount; i++)
            inRooms = inRooms || scheduleEntityArray[i].room_id > 0;

        // Save as, typed without the extension.
        uitest::answerNextFile(base);
        setDocumentModified(1);
        choose(MENUBAR_FILE_SAVEAS);
        EXPECT_TRUE(existsOnDisk(document));
        EXPECT_EQ(currentFilePath, document);
        EXPECT_EQ(saveDimmed(), 1);
        // The title shows the path as the file system has it.
        EXPECT_EQ(shownToUtf8(title()), "Tulvo Duzudoder 3.0 - " + document);

        // Save writes to the same name.
        std::remove(document.c_str());
        setDocumentModified(1);
        choose(MENUBAR_FILE_SAVE);
        EXPECT_TRUE(existsOnDisk(document));

        // The export, typed without its extension, gets ".csv".
        uitest::answerNextFile(base);
        choose(MENUBAR_DATA_CSV_EXPORT);
        EXPECT_TRUE(existsOnDisk(csv));
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{std::string(c.name) + ".xml", std::string(c.name) + ".csv"}));

        // Open after a new, empty year.
        uitest::answerNextGeneric(2);
        choose(MENUBAR_FILE_NEW);
        ASSERT_EQ(scheduleEntityCount, 0);
        uitest::answerNextFile(document);
        choose(MENUBAR_FILE_LOAD);
        EXPECT_EQ(scheduleEntityCount, lessons);
        EXPECT_EQ(currentFilePath, document);

        // Take the rooms over from it.
        roomCount = 0;
        uitest::answerNextFile(document);
        uitest::answerNextGeneric(1);  // replace the rooms
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS);
        EXPECT_EQ(roomCount, rooms);
        uitest::answerNextGeneric(1);  // the import left the year modified: discard
        uitest::answerNextFile(document);
        if (inRooms)
            uitest::answerNextGeneric(2);  // its lessons would block the rooms they stand in: No
        choose(MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS);
        // Read, and asked; or told that its lessons, in no room, block nothing.
        EXPECT_EQ(lastPopup().title, inRooms ? WARNING_TITLE : MESSAGE_TITLE) << lastPopup().text;
    }

    // A failure names the path with all its letters.
    const std::string missing = path("\xD0\x9D\xD0\xB5\xD1\x82 \xC4\x8D/year.xml");
    uitest::answerNextFile(missing);
    setDocumentModified(1);
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_NE(shownToUtf8(lastPopup().text).find(missing), std::string::npos) << shownToUtf8(lastPopup().text);
}

// "config.ini" keeps the last document's path whatever letters it holds.
TEST_F(FileCommands, TheLastDocumentsPathSurvivesInTheConfigFile)
{
    const std::string document = path("\xD0\xA0\xD0\xB0\xD1\x81\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5 \xC4\x8D.xml");
    uitest::answerNextFile(document);
    choose(MENUBAR_FILE_SAVEAS);
    ASSERT_EQ(currentFilePath, document);
    shutDownQuorel();
    started = false;
    EXPECT_EQ(fileText("config.ini"), "last_file=" + document + "\nlanguage=2\n");
    std::string read;
    int language = 0;
    EXPECT_EQ(readConfig("config.ini", &read, &language), 1);  // 1: the file is there
    EXPECT_EQ(read, document);
    EXPECT_EQ(language, 2);
}

namespace {

// The program run from a folder whose name holds letters Windows-1250 has
// and letters it has not.
class RunFolderWithLetters : public FileCommands {
protected:
    std::string folderPattern() const override
    {
        return "/tmp/quorel-\xC4\x8D\xC5\xA1\xC5\xBE \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0-XXXXXX";
    }
};

}  // namespace

TEST_F(RunFolderWithLetters, StartsThereAndWritesPrintsMailsAndFindsHelpThere)
{
    EXPECT_GT(roomCount, 0);  // the start document was read from there
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");

    uitest::answerNextFile("copy");  // a name relative to the run folder
    choose(MENUBAR_FILE_SAVEAS);
    EXPECT_TRUE(existsOnDisk(path("copy.xml")));

    const std::string pdf = path("tisk \xC4\x8D \xD0\xBF.pdf");
    uitest::answerNextPrint(pdf);
    choose(MENUBAR_FILE_PRINT);
    EXPECT_TRUE(existsOnDisk(pdf));

    EXPECT_EQ(getDuzudoderTempFilePath().rfind(directory.string() + "/", 0), 0u) << getDuzudoderTempFilePath();
    std::string error;
    EXPECT_EQ(writeDuzudoderCsvFile(&error), 0) << error;
    EXPECT_TRUE(existsOnDisk(getDuzudoderTempFilePath()));

    const std::string help = findHelpIndex(2, -1);
    EXPECT_EQ(help.rfind(directory.string() + "/", 0), 0u) << help;
    EXPECT_TRUE(existsOnDisk(help));
}

TEST_F(FileCommands, TheExportAsksBeforeItsExtensionReplacesAnotherFile)
{
    std::string other = path("timetable.csv");
    std::ofstream(other) << "someone else's";
    uitest::answerNextFile(path("timetable"));
    uitest::answerNextGeneric(2);  // do not replace it
    choose(MENUBAR_DATA_CSV_EXPORT);
    EXPECT_EQ(lastPopup().text, formatMessage(MAIN_REPLACE_FILE, other));
    EXPECT_EQ(fileText(other), "someone else's");
    EXPECT_FALSE(std::filesystem::exists(path("timetable")));

    uitest::answerNextFile(path("timetable"));
    uitest::answerNextGeneric(1);  // replace it
    choose(MENUBAR_DATA_CSV_EXPORT);
    EXPECT_NE(fileText(other), "someone else's");
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(FileCommands, CsvExportWritesTheFileAndReportsOneItCannotWrite)
{
    std::string csv = path("timetable.csv");
    uitest::answerNextFile(csv);
    choose(MENUBAR_DATA_CSV_EXPORT);
    std::string text = fileText(csv);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);  // line feeds as written
    EXPECT_EQ(saveDimmed(), 1);                      // no change of the saved state

    uitest::answerNextFile(path("no-such-folder/timetable.csv"));
    choose(MENUBAR_DATA_CSV_EXPORT);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
}

TEST_F(FileCommands, OpeningAFileWithLossesTellsAndTheFirstSaveOverItAsks)
{
    std::string damaged = path("damaged.xml");
    std::filesystem::copy_file(std::string(QUOREL_TEST_DATA) + "/xml/bad/duplicate_room.xml", damaged);
    std::string before = fileText(damaged);
    uitest::answerNextFile(damaged);
    choose(MENUBAR_FILE_LOAD);
    ASSERT_EQ(currentFilePath, damaged);
    EXPECT_EQ(lastPopup().title, WARNING_TITLE);
    EXPECT_NE(lastPopup().text.find(formatMessage(MAIN_LOAD_DUPLICATE_ID, 1)), std::string::npos) << lastPopup().text;
    EXPECT_NE(lastPopup().text.find("<room id=\"1\"> at line 9"), std::string::npos) << lastPopup().text;
    EXPECT_EQ(roomCount, 2);

    // Save over it: asked; no keeps the file as it was.
    uitest::clearPopupLog();
    setDocumentModified(1);
    uitest::answerNextGeneric(2);
    choose(MENUBAR_FILE_SAVE);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text, MAIN_SAVE_OVER_LOSSY_FILE);
    EXPECT_EQ(fileText(damaged), before);
    EXPECT_EQ(saveDimmed(), 0);

    // Yes saves, and from then on the file holds what is shown: no more questions.
    uitest::answerNextGeneric(1);
    choose(MENUBAR_FILE_SAVE);
    EXPECT_NE(fileText(damaged), before);
    EXPECT_EQ(saveDimmed(), 1);
    uitest::clearPopupLog();
    setDocumentModified(1);
    choose(MENUBAR_FILE_SAVE);
    EXPECT_TRUE(uitest::popupLog().empty());
}

// An id or a tag of any length can stand in a file; the message quotes only
// their start, so it stays a message that fits on the screen.
TEST_F(FileCommands, TheLossMessageQuotesOnlyTheStartOfLongIdsAndTags)
{
    std::string damaged = path("long.xml");
    const std::string longId(20000, '9');
    const std::string longTag = "x" + std::string(20000, 'y');
    std::ofstream(damaged) << "<?xml version=\"1.0\"?>\n<root>\n<rooms>\n<room id=\"" << longId
                           << "\" name=\"A\" />\n<" << longTag << " />\n<room id=\"2\" name=\"B\" />\n</rooms>\n</root>\n";
    uitest::answerNextFile(damaged);
    choose(MENUBAR_FILE_LOAD);
    ASSERT_EQ(currentFilePath, damaged);
    EXPECT_EQ(roomCount, 1);
    const std::string &text = lastPopup().text;
    EXPECT_EQ(lastPopup().title, WARNING_TITLE);
    EXPECT_NE(text.find(formatMessage(MAIN_LOAD_ID_OUT_OF_RANGE, 1)), std::string::npos) << text;
    EXPECT_NE(text.find(formatMessage(MAIN_LOAD_WRONG_ELEMENT, 1)), std::string::npos) << text;
    EXPECT_NE(text.find("<room id=\"9999"), std::string::npos) << text;
    EXPECT_NE(text.find("<xyyy"), std::string::npos) << text;
    EXPECT_LT(text.size(), 2000u);

    // A file that names an encoding nobody knows is refused with a short why.
    std::string strange = path("strange.xml");
    std::ofstream(strange) << "<?xml version=\"1.0\" encoding=\"" << std::string(20000, 'E') << "\"?>\n<root/>\n";
    uitest::answerNextFile(strange);
    choose(MENUBAR_FILE_LOAD);
    EXPECT_EQ(currentFilePath, damaged);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_EQ(lastPopup().text.rfind(MAIN_LOAD_FAILED, 0), 0u) << lastPopup().text;
    EXPECT_LT(lastPopup().text.size(), 2000u);
}

// A big file has its students and lessons read beside the other sections;
// the message tells what each section lost, at its line, in file order.
TEST_F(FileCommands, OpeningABigFileTellsTheLossesOfEverySection)
{
    std::string big = path("big.xml");
    {
        std::ofstream out(big);
        out << "<?xml version=\"1.0\"?>\n<root>\n<rooms>\n<room id=\"1\" name=\"A\" />\n"
               "<room id=\"1\" name=\"B\" />\n</rooms>\n<students>\n";
        for (int i = 1; i <= 3000; i++)
            out << "<student id=\"" << (i == 2500 ? 7 : i) << "\" name=\"Student\" surname=\"N" << i
                << "\" enrol_num=\"" << 63000000 + i << "\" year=\"1\" group_id=\"\" course_id=\"\" />\n";
        out << "</students>\n<schedules>\n";
        for (int i = 1; i <= 3000; i++) {  // each in a cell of its own
            int week = i % 52 + 1, day = i / 52 % 6, unit = i / 312 * 2;
            out << "<schedule id=\"" << i << "\" course_id=\"1\" turn_part_id=\"1\" day=\"" << day
                << "\" units_in_day=\"" << (i == 3000 ? 29 : unit) << "\" duration=\"2\" room_id=\"1\" period=\""
                << week << "-" << week << "\" />\n";
        }
        out << "</schedules>\n</root>\n";
    }
    ASSERT_GT(std::filesystem::file_size(big), 256u * 1024u);  // read on threads
    uitest::answerNextFile(big);
    choose(MENUBAR_FILE_LOAD);
    ASSERT_EQ(currentFilePath, big);
    EXPECT_EQ(studentCount, 2999);
    EXPECT_EQ(scheduleEntityCount, 2999);
    const std::string &text = lastPopup().text;
    EXPECT_EQ(lastPopup().title, WARNING_TITLE);
    EXPECT_NE(text.find(formatMessage(MAIN_LOAD_DUPLICATE_ID, 2)), std::string::npos) << text;
    EXPECT_NE(text.find(formatMessage(MAIN_LOAD_LESSON_OUTSIDE_GRID, 1)), std::string::npos) << text;
    std::size_t room = text.find("<room id=\"1\"> at line 5"), student = text.find("<student id=\"7\"> at line 2507");
    ASSERT_NE(room, std::string::npos) << text;
    ASSERT_NE(student, std::string::npos) << text;
    EXPECT_LT(room, student);
    EXPECT_NE(text.find("<schedule id=\"3000\"> at line 6009"), std::string::npos) << text;
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("open_big_file_with_losses")));
}

TEST_F(FileCommands, OpeningACleanFileTellsNothing)
{
    std::string copy = path("clean.xml");
    uitest::answerNextFile(copy);
    choose(MENUBAR_FILE_SAVEAS);
    uitest::clearPopupLog();
    uitest::answerNextFile(copy);
    choose(MENUBAR_FILE_LOAD);
    EXPECT_EQ(currentFilePath, copy);
    for (const uitest::PopupRecord &popup : uitest::popupLog())  // the file chooser only
        EXPECT_NE(popup.title, WARNING_TITLE) << popup.text;
}

namespace {

// A start document that is there but cannot be read.
class UnreadableStartDocument : public MainWindowTest {
protected:
    void prepareFiles() override { std::ofstream(directory / "samples/sample_uni.xml") << "<root><rooms>"; }
};

}  // namespace

TEST_F(UnreadableStartDocument, StartsEmptyAndSaysWhy)
{
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog()[0].title, ERROR_TITLE);
    // No document was open before: the message says the year starts empty,
    // never that an open document is unchanged.
    const std::string &text = uitest::popupLog()[0].text;
    EXPECT_EQ(text.rfind("The start document could not be read as a timetable document.\n"
                         "The program starts with an empty, untitled year", 0),
              0u)
        << text;
    EXPECT_EQ(text.find("unchanged"), std::string::npos) << text;
    EXPECT_NE(text.find("samples/sample_uni.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("not a well-formed document"), std::string::npos);
    EXPECT_EQ(currentFilePath, "");
    EXPECT_EQ(roomCount, 0);
}

// What is told but kept as the file holds it (a lesson whose turn part is
// gone) is shown on opening; saving over the file then loses nothing, so it
// is not asked.
TEST_F(FileCommands, ThingsKeptAsWrittenAreToldButSavingDoesNotAsk)
{
    std::string file = path("orphan.xml");
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<root>\n<rooms><room id=\"1\" name=\"A\" /></rooms>\n"
                           "<schedules><schedule id=\"1\" course_id=\"7\" turn_part_id=\"7\" day=\"0\" "
                           "units_in_day=\"2\" duration=\"2\" room_id=\"1\" period=\"1-15\" /></schedules>\n</root>\n";
    uitest::answerNextFile(file);
    choose(MENUBAR_FILE_LOAD);
    ASSERT_EQ(currentFilePath, file);
    EXPECT_EQ(lastPopup().title, WARNING_TITLE);
    EXPECT_NE(lastPopup().text.find(formatMessage(MAIN_LOAD_NAMES_NOTHING, 1)), std::string::npos)
        << lastPopup().text;
    EXPECT_EQ(scheduleEntityCount, 1);

    uitest::clearPopupLog();
    setDocumentModified(1);
    choose(MENUBAR_FILE_SAVE);
    EXPECT_TRUE(uitest::popupLog().empty());
    EXPECT_NE(fileText(file).find("turn_part_id=\"7\""), std::string::npos);
}
