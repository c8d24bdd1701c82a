// Printing, the week controls and the room order of the main window.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mainwinfixture.h"
#include "model/options.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"
#include "platform/textconv.h"
#include "ui/help.h"
#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_smer.h"
#include "panels/dodaj_student.h"
#include "panels/gen_skup.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_predmet.h"
#include "panels/izberi_program.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "panels/simplecoursesel.h"
#include "panels/skupine.h"
#include "panels/smeri.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

namespace {

// Uses the main window fixture unchanged, with the sample year it loads.
class WorkspaceCommands : public MainWindowTest {};

int sliderWeek()
{
    int week = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, week);
    return week;
}

}  // namespace

TEST_F(WorkspaceCommands, PrintCopiesTheGridUnderTheObjectsName)
{
    struct Case {
        int saturdays;
        int panel;
        int title, table, columns;
    } cases[] = {{0, printHelpPanel, PRINTHELP_TITLE, PRINTHELP_TABLE, 5},
                 {1, printHelpSatPanel, PRINTHELPS_TITLE, PRINTHELPS_TABLE, 6}};
    // The header must name whichever room the main window's ring holds when printing starts.
    int room = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, room);
    std::string name = getRoomById(roomArray, roomCount, room)->name;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saturdays);
        // With printSaturdays 0 the five-column print panel is used, with 1 the six-column panel
        // that has Saturday.
        printSaturdays = c.saturdays;
        // Printing to a file is slow; once is enough, the other is cancelled
        // in the print dialog after the panel is prepared.
        std::string pdf = c.saturdays == 0 ? path("print.pdf") : std::string();
        uitest::answerNextPrint(pdf);
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_PRINT), 0);
        std::string header;
        GetCtrlVal(c.panel, c.title, header);
        EXPECT_EQ(header, name);
        int columns = 0;
        GetNumTableColumns(c.panel, c.table, columns);
        EXPECT_EQ(columns, c.columns);
        // The grid's colours and texts, as far as the print table reaches.
        for (int d = 0; d < 6; d++)
            for (int u = 0; u < 30; u++)
                for (int i = 0; i < cellScheduleCount[d][u]; i++) {
                    // Only cells that hold lessons are compared, and the Saturday column is
                    // skipped when the print table has only five columns.
                    if (d + 1 > c.columns)
                        continue;
                    int color = -1;
                    GetTableCellAttribute(c.panel, c.table, MakePoint(d + 1, u + 1), ATTR_TEXT_BGCOLOR, color);
                    EXPECT_EQ(color, cellColor(WORKSPACE_TABLE, d + 1, u + 1));
                }
        if (!pdf.empty()) {
            std::ifstream printed(pdf, std::ios::binary);
            std::string start(4, '\0');
            printed.read(start.data(), 4);
            // A PDF file starts with these four bytes, so this shows a real document was written.
            EXPECT_EQ(start, "%PDF");
        }
    }
    // Printing must switch the wait cursor off again once it is done.
    EXPECT_FALSE(uitest::waitCursorOn());
}

namespace {

std::string readWholeFile(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    // Gives an empty string if the file cannot be opened, and the checks that follow then fail.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs of white space as one blank: a printed text may wrap anywhere.
std::string squeezed(const std::string &text)
{
    std::string out;
    for (char ch : text) {
        // For example, "  Ab\n c " becomes "Ab c ": leading blanks are dropped and each run of
        // blanks becomes a single blank. Both the printed text and the names are squeezed, so
        // wherever a line wraps, the two still compare equal.
        bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (!blank)
            out += ch;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

bool toolAvailable(const char *tool)
{
    // The shell's command -v exits with 0 only when the tool is found on the PATH.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// The busiest room and week of the sample year, printed to a PDF as a planner
// prints it: text and lines, not a picture, so the file is small and its
// lesson names can be found in it.
TEST_F(WorkspaceCommands, PrintingTheBusiestViewGivesASmallPdfWithText)
{
    // Goes through every room and week from 1 to 52 and counts the lessons whose room matches and
    // whose week range includes the week. The strict comparison keeps the first pair with the
    // highest count.
    int bestRoom = 0, bestWeek = 1, most = -1;
    for (int i = 0; i < roomCount; i++)
        for (int week = 1; week <= 52; week++) {
            int lessons = 0;
            for (int k = 0; k < scheduleEntityCount; k++) {
                const ScheduleEntity &lesson = scheduleEntityArray[k];
                lessons += lesson.room_id == roomArray[i].id && lesson.fromWeek <= week && week <= lesson.toWeek;
            }
            if (lessons > most) {
                most = lessons;
                bestRoom = roomArray[i].id;
                bestWeek = week;
            }
        }
    ASSERT_GT(most, 5);
    int index = -1;
    ASSERT_GE(GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, bestRoom), 0);
    // The room and week are set as a user would set them, so the view is redrawn for that pair.
    ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_ROOM, index), 0);
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, bestWeek), 0);
    printSaturdays = 1;

    mainWindowScreenshot("print_busiest_view");  // makes the folder
    const std::string pdf = QUOREL_RUNDIR "/screenshots/print_busiest_view.pdf";
    // Any file from an earlier run is deleted first, so an old PDF cannot pass the checks.
    std::filesystem::remove(pdf);
    uitest::answerNextPrint(pdf);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_PRINT), 0);
    const std::string bytes = readWholeFile(pdf);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_LT(bytes.size(), 1024u * 1024u);
    EXPECT_NE(bytes.find("/FontFile"), std::string::npos) << "the texts are set in an embedded font";
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << "no picture of the screen";

    // Without pdftotext the test stops here and still passes, having checked only the bytes of the
    // PDF.
    if (!toolAvailable("pdftotext")) {
        std::printf("pdftotext (poppler-utils) missing: the printed text is not read back\n");
        return;
    }
    const std::string text = path("printed.txt");
    ASSERT_EQ(std::system(("pdftotext -raw '" + pdf + "' '" + text + "'").c_str()), 0);
    const std::string printed = squeezed(readWholeFile(text));
    EXPECT_NE(printed.find(squeezed(getRoomById(roomArray, roomCount, bestRoom)->name)), std::string::npos) << printed;
    int found = 0;
    // Every lesson name found in the drawn cells must appear in the printed text. The final count
    // matches most only if each lesson is listed once across cellSchedules.
    for (int d = 0; d < 6; d++)
        for (int u = 0; u < 30; u++)
            for (int i = 0; i < cellScheduleCount[d][u]; i++) {
                const Course *course = getCourseById(cellSchedules[d][u][i]->course_id);
                ASSERT_NE(course, nullptr);
                // The PDF holds UTF-8; the program's texts are Windows-1250.
                const std::string name = squeezed(cp1250ToUtf8(course->name.value_or("")));
                EXPECT_NE(printed.find(name), std::string::npos) << name;
                found++;
            }
    EXPECT_EQ(found, most);
    if (toolAvailable("pdftoppm"))
        std::system(("pdftoppm -png -r 80 -singlefile '" + pdf + "' '" +
                     pdf.substr(0, pdf.size() - 4) + "'").c_str());
}

TEST_F(WorkspaceCommands, PrintHeaderNamesEachViewsObject)
{
    // SetCtrlIndex changes only the ring's value without redrawing, which is enough for
    // setPrintHeader, since it reads the ring.
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_TUTOR);
    int tutor = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_TUTOR, tutor);
    const Tutor *t = getTutorById(tutor);
    setPrintHeader(printHelpPanel, PRINTHELP_TITLE);
    std::string header;
    GetCtrlVal(printHelpPanel, PRINTHELP_TITLE, header);
    // A tutor is named first name, then surname.
    EXPECT_EQ(header, std::string(t->name) + " " + t->surname);

    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_STUDENT);
    ClearListCtrl(workspacePanel, WORKSPACE_STUDENT);  // no student to name
    setPrintHeader(printHelpPanel, PRINTHELP_TITLE);
    GetCtrlVal(printHelpPanel, PRINTHELP_TITLE, header);
    EXPECT_EQ(header, "");
}

TEST_F(WorkspaceCommands, TheSliderAndTheTypedWeekOrDateChooseTheWeek)
{
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, 7), 0);
    EXPECT_EQ(getSelectedWeek(), 7);
    std::string label;
    GetCtrlVal(workspacePanel, WORKSPACE_WEEK, label);
    // The week label ends with the chosen week in brackets, here "  (7)".
    EXPECT_NE(label.find("  (7)"), std::string::npos) << label;

    struct Case {
        const char *typed;
        int week;           // expected afterwards
        const char *error;  // message shown, or nullptr
    } cases[] = {
        {"52", 52, nullptr}, {"0", 52, "week"}, {"53", 52, "week"}, {"abc", 52, "week"}, {"3", 3, nullptr},
        {"31.4.", 3, "day"}, {"12abc", 3, "week"}, {"5.", 3, "month"}, {"5.x", 3, "month"}, {"1.13.", 3, "month"},
        {"29.9.", 1, nullptr}, {"10", 10, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::typeText(workspacePanel, WORKSPACE_DATE, c.typed), 0);
        EXPECT_EQ(sliderWeek(), c.week);
        if (c.error == nullptr) {
            EXPECT_TRUE(uitest::popupLog().empty());
        } else {
            ASSERT_EQ(uitest::popupLog().size(), 1u);
            const std::string error = c.error;
            // April has 30 days; the message names the limit.
            const std::string expected = error == "week"    ? DTU_WRONG_WEEK
                                         : error == "month" ? DTU_WRONG_MONTH
                                                            : formatMessage(DTU_WRONG_DAY, 30);
            EXPECT_EQ(uitest::popupLog()[0].text, expected);
        }
        std::string kept;
        GetCtrlVal(workspacePanel, WORKSPACE_DATE, kept);
        // The typed text stays in the field in every case, including after an error.
        EXPECT_EQ(kept, c.typed);
    }
}

TEST_F(WorkspaceCommands, MovingARoomChangesTheOrderAndMarksTheDocument)
{
    // At least three rooms are needed, so that the first, middle and last moves are all different.
    ASSERT_GE(roomCount, 3);
    // Through the buttons as the room list binds them.
    DisplayPanel(roomSelPanel);
    fillRoomLists();
    int first = roomArray[0].id, second = roomArray[1].id;

    SetCtrlIndex(roomSelPanel, ROOM_SEL_RING, 0);
    // Moving the first room up changes nothing, so the document is not marked changed and Save
    // stays dimmed.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_UP), 0);  // the first cannot go up
    EXPECT_EQ(roomArray[0].id, first);
    EXPECT_EQ(saveDimmed(), 1);

    // The move down swaps the first two rooms, the ring selection follows the moved room to index
    // 1, and the main window's room ring is refilled in the new order.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DOWN), 0);
    EXPECT_EQ(roomArray[0].id, second);
    EXPECT_EQ(roomArray[1].id, first);
    int index = -1, value = 0;
    GetCtrlIndex(roomSelPanel, ROOM_SEL_RING, index);
    GetValueFromIndex(roomSelPanel, ROOM_SEL_RING, 1, value);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value, first);
    GetValueFromIndex(workspacePanel, WORKSPACE_ROOM, 0, value);
    EXPECT_EQ(value, second);  // the main window's ring follows
    EXPECT_EQ(saveDimmed(), 0);  // exit now asks before the new order is lost

    SetCtrlIndex(roomSelPanel, ROOM_SEL_RING, roomCount - 1);
    int last = roomArray[roomCount - 1].id;
    // The last room cannot go further down, and the order stays as it is.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DOWN), 0);
    EXPECT_EQ(roomArray[roomCount - 1].id, last);
}

namespace {

// The help files of the test's own folder, and an "xdg-open" on the PATH
// that writes down what it was asked to open instead of opening it.
class DesktopHandOver : public WorkspaceCommands {
protected:
    void prepareFiles() override
    {
        namespace fs = std::filesystem;
        // A Help folder that holds no files is removed and made again, so only the help files a
        // test adds exist.
        fs::remove(directory / "Help");
        fs::create_directory(directory / "Help");
        fs::create_directory(directory / "bin");
        const fs::path opener = directory / "bin" / "xdg-open";
        // The fake opener appends each of its arguments as a line to opened.txt and opens nothing.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (directory / "opened.txt").string()
                              << "'\n";
        // The owner's execute right lets the shell run the script.
        fs::permissions(opener, fs::perms::owner_all);
        const char *path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The test's bin folder goes in front of the saved PATH, so this xdg-open is found before
        // any other.
        setenv("PATH", ((directory / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        // The saved PATH is put back before the base TearDown, so later tests run the real
        // programs again.
        setenv("PATH", savedPath.c_str(), 1);
        WorkspaceCommands::TearDown();
    }
    void addHelpFile(int language)
    {
        // Writes a small index file where the help for that language is looked for, creating its
        // folders first.
        std::filesystem::path index = helpIndexPath(language);
        std::filesystem::create_directories(index.parent_path());
        std::ofstream(index) << "help";
    }
    // What the opener was given, waiting for it until it has written (a
    // minute at most, for a busy machine): it runs on its own.
    std::vector<std::string> opened(size_t expected)
    {
        std::vector<std::string> lines;
        // Waits up to 6000 tries of 10 ms, reading the whole file each time. If fewer lines than
        // expected arrive, it returns what it has, so the comparison fails instead of hanging.
        for (int tries = 0; tries < 6000; ++tries) {
            lines.clear();
            std::ifstream in(path("opened.txt"));
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() >= expected)
                break;
            usleep(10000);
        }
        return lines;
    }
    std::string savedPath;
};

}  // namespace

TEST_F(DesktopHandOver, HelpOpensTheLanguagesFileElseTheEnglishOne)
{
    struct Case {
        int language;
        std::vector<int> files;  // help files present
        std::string chosen;      // empty: nothing opens
    };
    // The second argument of findHelpIndex, 2, is the language to fall back on. Language 3 falls
    // back to file 2 when its own file is missing and takes its own when present. Language 4 finds
    // nothing, because a file for 3 is not a fallback, and language 2 with no files finds nothing
    // either.
    const Case cases[] = {
        {2, {}, ""},
        {3, {2}, "Help/TulvoDuzudoderHelp_lng2/index.html"},
        {3, {2, 3}, "Help/TulvoDuzudoderHelp_lng3/index.html"},
        {4, {3}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        for (int language : c.files)
            addHelpFile(language);
        EXPECT_EQ(findHelpIndex(c.language, 2), c.chosen.empty() ? "" : path(c.chosen));
        // The help files are emptied between cases, so each case sees only its own files.
        std::filesystem::remove_all("Help");
        std::filesystem::create_directory("Help");
    }

    // Through the menu, with language 3 and only the English file.
    addHelpFile(2);
    uiLanguage = 3;
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_HELP_CONTENT), 0);
    // The language is reset right after the menu command, so later code runs with language 2
    // again.
    uiLanguage = 2;
    EXPECT_EQ(opened(1), std::vector<std::string>{path("Help/TulvoDuzudoderHelp_lng2/index.html")});
}

TEST_F(DesktopHandOver, TheLinkOpensTheMakersPage)
{
    ASSERT_EQ(uitest::clickControl(workspacePanel, WORKSPACE_TEXTMSG), 0);
    EXPECT_EQ(opened(1), std::vector<std::string>{webPageAddress()});
    // The address handed to the opener must be a secure web address.
    EXPECT_EQ(std::string(webPageAddress()).rfind("https://", 0), 0u);
}

// The close buttons of the lists, choosers and editors remove their popup;
// the group proposal's also ends the loop its opener waits in.
TEST_F(WorkspaceCommands, CloseButtonsRemoveTheirPopup)
{
    struct Case {
        const char *name;
        int panel, control;
    };
    const Case cases[] = {
        {"tutor list", tutorSelPanel, TUTOR_SEL_QUIT},     {"room list", roomSelPanel, ROOM_SEL_QUIT},
        {"course list", courseSelPanel, COURSE_SEL_QUIT},  {"programme chooser", programSelPanel, PROGRAMSEL_QUIT},
        {"tutor editor", tutorPanel, TUTOR_QUIT},          {"groups editor", groupsPanel, GROUPS_QUIT},
        {"branch editor", branchesPanel, BRANCHES_QUIT},   {"add tutors", addTutorPanel, ADD_TUTOR_QUIT},
        {"add branches", addBranchPanel, ADD_BRANCH_QUIT}, {"add students", addStudentPanel, ADD_STUD_QUIT},
        {"simple course chooser", simpleCourseSelPanel, SMPLCRSSEL_QUIT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each panel is put up as a popup and closed with its own quit control, so the popup depth
        // drops back to 0.
        ASSERT_EQ(InstallPopup(c.panel), 0);
        ASSERT_EQ(uitest::commit(c.panel, c.control), 0);
        EXPECT_EQ(uitest::popupDepth(), 0);
    }
    ASSERT_EQ(InstallPopup(groupsGenPanel), 0);
    // The cancel is posted so that it runs inside RunUserInterface. The loop has to end because of
    // the cancel, and a zero timeout count shows it did not end by timing out.
    uitest::post([] { EXPECT_EQ(uitest::commit(groupsGenPanel, GROUPS_GEN_CANCEL), 0); });
    RunUserInterface();
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}
