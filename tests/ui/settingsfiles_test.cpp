// The options file "misc" and the time-labels file "times", and the two
// screens that edit them.
#include <fstream>
#include <sstream>

#include "mainwinfixture.h"
#include "model/options.h"
#include "panels/misc_screen.h"
#include "panels/time_labels.h"
#include "platform/msgformat.h"
#include "support/filetext.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/miscscreen.h"
#include "ui/timelabels.h"

namespace {

// A private working directory for the files.
class SettingsFiles : public testing::Test {
protected:
    // Each test gets a fresh directory from mkdtemp and works inside it, so the relative files
    // "misc" and "times" that the code reads and writes belong to that test alone. Both defaults
    // are reset first, so no value left by an earlier test can reach the expectations.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/quorel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
        setDefaultMiscSettings();
        setDefaultTimeLabels();
    }
    // The old working directory is restored before the test directory is removed, so later tests
    // never run inside a directory that no longer exists.
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    static void write(const char *name, const std::string &text) { std::ofstream(name, std::ios::binary) << text; }
    // Reads every option through the value pointer in the miscOptions table, in table order. That
    // is the order of the value lists in the cases and of DEFAULTS.
    static std::vector<int> options()
    {
        std::vector<int> values;
        for (const MiscOption &option : miscOptions)
            values.push_back(*option.value);
        return values;
    }

    std::filesystem::path previous, directory;
};

// The values setDefaultMiscSettings gives, in table order. The "twelve lines" case shows that line
// n of the file goes to value n.
const std::vector<int> DEFAULTS = {0, 30, 2, 9, 0, 13, 0, 1, 100, 0, 0, 0};

}  // namespace

// result counts the values that were not taken from the file. The count covers missing lines,
// lines that do not parse and values refused as out of range. For example, "junk" is one bad line
// plus eleven missing ones, so the result is 12, and a backward primary range counts once while
// both of its hours return to their defaults.
TEST_F(SettingsFiles, MiscFileReadingCases)
{
    struct Case {
        const char *name;
        const char *contents;  // nullptr: no file
        int result;
        std::vector<int> values;
    } cases[] = {
        {"no file", nullptr, 0, DEFAULTS},
        {"twelve lines", "1\n40\n3\n8\n1\n14\n1\n0\n250\n1\n1\n1\n", 0, {1, 40, 3, 8, 1, 14, 1, 0, 250, 1, 1, 1}},
        // What does not read keeps its default; the rest is taken.
        {"eleven lines", "1\n40\n3\n8\n1\n14\n1\n0\n250\n1\n1\n", 1, {1, 40, 3, 8, 1, 14, 1, 0, 250, 1, 1, 0}},
        {"letters and trailing letters", "abc\n7xyz\n3\n9\n0\n13\n0\n1\n100\n0\n0\n0\n", 2,
         {0, 30, 3, 9, 0, 13, 0, 1, 100, 0, 0, 0}},
        {"junk", "junk\n", 12, DEFAULTS},
        {"units out of range take their defaults", "0\n30\n45\n-3\n0\n13\n0\n1\n100\n0\n0\n0\n", 2, DEFAULTS},
        {"primary hours ending before they start", "0\n30\n9\n2\n0\n13\n0\n1\n100\n0\n0\n0\n", 1, DEFAULTS},
        // The tutor-name mode shows first names for 1 alone.
        {"switches holding other numbers read as on", "0\n30\n2\n9\n0\n13\n2\n-1\n100\n5\n2\n-7\n", 0,
         {0, 30, 2, 9, 0, 13, 0, 1, 100, 1, 1, 1}},
        {"windows line ends", "2\r\n30\r\n2\r\n9\r\n0\r\n13\r\n0\r\n1\r\n100\r\n0\r\n0\r\n0\r\n", 0,
         {2, 30, 2, 9, 0, 13, 0, 1, 100, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with only its own file. Removing a missing file simply returns false.
        std::filesystem::remove("misc");
        if (c.contents != nullptr)
            write("misc", c.contents);
        viewMode = 99;  // something to be overwritten
        EXPECT_EQ(readMiscFile(), c.result);
        EXPECT_EQ(options(), c.values);
    }
}

TEST_F(SettingsFiles, MiscFileIsWrittenAsTwelveLinesAndReadBack)
{
    defaultSeats = 45;
    optIterations = 300;
    quickInsert = 1;
    ASSERT_EQ(writeMiscFile(), 0);
    EXPECT_EQ(fileText("misc"), "0\n45\n2\n9\n0\n13\n0\n1\n300\n0\n0\n1\n");
    // Resetting before the read means the checked values can only have come back from the file.
    setDefaultMiscSettings();
    ASSERT_EQ(readMiscFile(), 0);
    EXPECT_EQ(defaultSeats, 45);
    EXPECT_EQ(quickInsert, 1);

    // A directory named "misc" in the new working directory makes the write fail, and the failure
    // is reported as a negative result. TearDown's remove_all also removes "blocked".
    std::filesystem::create_directory("blocked");
    std::filesystem::current_path("blocked");
    std::filesystem::create_directory("misc");  // a folder where the file should go
    EXPECT_LT(writeMiscFile(), 0);
}

TEST_F(SettingsFiles, TimesFileCases)
{
    // The default labels are half-hour units from 07:00. Unit 29 runs from 21:30 to 22:00.
    loadTimeLabels();  // no file: the defaults
    EXPECT_STREQ(startTimeLabels[0], "07:00");
    EXPECT_STREQ(endTimeLabels[0], "07:30");
    EXPECT_STREQ(startTimeLabels[29], "21:30");
    EXPECT_STREQ(endTimeLabels[29], "22:00");

    std::string sixty;
    for (int u = 0; u < 30; u++)
        sixty += "s" + std::to_string(u) + "\n";
    for (int u = 0; u < 30; u++)
        sixty += (u == 20 ? std::string("toolonglabel") : "e" + std::to_string(u)) + "\n";
    write("times", sixty);
    loadTimeLabels();
    EXPECT_STREQ(startTimeLabels[0], "s0");
    EXPECT_STREQ(endTimeLabels[15], "e15");
    EXPECT_STREQ(endTimeLabels[29], "e29");
    EXPECT_STREQ(endTimeLabels[20], "toolo");  // cut at five characters

    write("times", "a\nb\nc\n");  // short: nothing of it, so starts and ends never mix
    loadTimeLabels();
    EXPECT_STREQ(startTimeLabels[0], "07:00");
    EXPECT_STREQ(endTimeLabels[29], "22:00");

    // Only the line count and the first two lines are checked. With the defaults, those two lines
    // are 07:00 and 07:30.
    ASSERT_EQ(writeTimesFile(), 0);
    std::string written = fileText("times");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 60);
    EXPECT_EQ(written.substr(0, 12), "07:00\n07:30\n");
}

namespace {

// openScreen posts the checks to run inside the screen's own loop, then opens the screen from the
// menu. chooseMenuItem returns only after that loop ends. Every lambda below therefore ends with
// confirm or quit; a screen left open would show up in loopTimeouts.
class OptionsScreen : public MainWindowTest {
protected:
    void openScreen(std::function<void()> inside)
    {
        uitest::post(std::move(inside));
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_MISC), 0);
        EXPECT_EQ(uitest::loopTimeouts(), 0);
        EXPECT_EQ(miscPanel, 0);  // discarded after its loop
    }
    // The hour rings hold unit numbers as values. chooseItem needs the index of the item, which
    // this looks up.
    static int unitIndex(int control, int unit)
    {
        int index = -1;
        GetIndexFromValue(miscPanel, control, index, unit);
        return index;
    }
    // Returns -1 if the value cannot be read.
    static int ring(int control)
    {
        int value = -1;
        GetCtrlVal(miscPanel, control, value);
        return value;
    }
};

}  // namespace

// Confirming copies the screen into the globals and marks the document changed, which turns
// saveDimmed to 0.
TEST_F(OptionsScreen, ConfirmTakesTheValuesAndMarksTheDocument)
{
    openScreen([] {
        EXPECT_EQ(ring(MISC_SCR_PRIMARY_FROM), primaryFromUnit);
        uitest::typeText(miscPanel, MISC_SCR_DEFAULT_NUM_SEATS, "55");
        uitest::chooseItem(miscPanel, MISC_SCR_OVERVIEW_MODE, 1);
        uitest::setValueByUser(miscPanel, MISC_SCR_PRINT_SATURDAYS, 1);
        EXPECT_TRUE(uitest::savePanelPng(miscPanel, mainWindowScreenshot("options_screen")));
        uitest::commit(miscPanel, MISC_SCR_CONFIRM);
    });
    EXPECT_EQ(defaultSeats, 55);
    EXPECT_EQ(viewMode, 1);
    EXPECT_EQ(printSaturdays, 1);
    EXPECT_EQ(saveDimmed(), 0);
    EXPECT_FALSE(std::filesystem::exists("misc"));  // confirming writes no file
}

// Defaults writes the file with what the screen holds, here the typed 321 as the ninth line, index
// 8. The typed value stays in force after quit, but the document is not marked as changed.
TEST_F(OptionsScreen, DefaultsWriteTheFileAndStayAfterCancel)
{
    openScreen([] {
        uitest::typeText(miscPanel, MISC_SCR_ITERATIONS, "321");
        uitest::commit(miscPanel, MISC_SCR_DEFAULTS);
        EXPECT_NE(miscPanel, 0);  // the screen stays open
        uitest::commit(miscPanel, MISC_SCR_QUIT);
    });
    EXPECT_EQ(optIterations, 321);
    EXPECT_EQ(saveDimmed(), 1);
    std::ifstream misc("misc");
    std::vector<std::string> lines;
    for (std::string line; std::getline(misc, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[8], "321");
}

// Confirm refuses the backward range with the validation popup. The screen stays open and neither
// hour is taken.
TEST_F(OptionsScreen, ABackwardRangeIsRefusedAndTheScreenStays)
{
    primaryFromUnit = 9;
    primaryToUnit = 2;  // as a document may hold it
    openScreen([] {
        uitest::commit(miscPanel, MISC_SCR_CONFIRM);
        EXPECT_NE(miscPanel, 0);
        uitest::commit(miscPanel, MISC_SCR_QUIT);
    });
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog().back().text, MSC_DATA_VALIDATION_FAILED);
    EXPECT_EQ(primaryToUnit, 2);
    EXPECT_EQ(saveDimmed(), 1);
}

// Moving one end of a range drags the other rings along only as far as keeping the primary range
// inside the secondary requires. Primary to is not moved back to follow primary from.
TEST_F(OptionsScreen, TheHourRingsKeepThePrimaryRangeInsideTheSecondary)
{
    openScreen([] {
        // Defaults: primary 2..9, secondary 0..13.
        uitest::chooseItem(miscPanel, MISC_SCR_PRIMARY_FROM, unitIndex(MISC_SCR_PRIMARY_FROM, 20));
        EXPECT_EQ(ring(MISC_SCR_PRIMARY_TO), 20);
        EXPECT_EQ(ring(MISC_SCR_SECONDARY_TO), 20);
        EXPECT_EQ(ring(MISC_SCR_SECONDARY_FROM), 0);

        uitest::chooseItem(miscPanel, MISC_SCR_SECONDARY_FROM, unitIndex(MISC_SCR_SECONDARY_FROM, 25));
        EXPECT_EQ(ring(MISC_SCR_SECONDARY_TO), 25);
        EXPECT_EQ(ring(MISC_SCR_PRIMARY_FROM), 25);
        EXPECT_EQ(ring(MISC_SCR_PRIMARY_TO), 20);  // left backward for the check to refuse
        uitest::commit(miscPanel, MISC_SCR_QUIT);
    });
    EXPECT_EQ(primaryFromUnit, 2);  // cancelled: nothing taken
}

// editCell addresses column 2 and row 16, counted from 1, which is the end label of unit 15.
// Confirming stores the label, redraws the workspace row label as "start - end" and marks the
// document changed.
TEST_F(OptionsScreen, TimeLabelsAreEditedSavedAndRestored)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_TIME_LABELS), 0);
    ASSERT_GT(timeLabelsPanel, 0);
    int rows = 0;
    GetNumTableRows(timeLabelsPanel, TIMELABELS_TABLE, rows);
    EXPECT_EQ(rows, 30);
    ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 2, 16, "ab:cd"), 0);
    ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_CONFIRM), 0);
    EXPECT_EQ(timeLabelsPanel, 0);
    EXPECT_STREQ(endTimeLabels[15], "ab:cd");
    EXPECT_EQ(saveDimmed(), 0);
    std::string row;
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 16, ATTR_LABEL_TEXT, row);
    EXPECT_EQ(row, "14:30 - ab:cd");

    // Resetting to defaults before loading proves the edited label was saved to the file.
    setDefaultTimeLabels();
    loadTimeLabels();  // what the next start reads
    EXPECT_STREQ(endTimeLabels[15], "ab:cd");
    EXPECT_STREQ(startTimeLabels[15], "14:30");

    // Defaults take effect at once; leaving writes nothing.
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_TIME_LABELS), 0);
    ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_DEFAULTS), 0);
    EXPECT_STREQ(endTimeLabels[15], "15:00");
    ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_QUIT), 0);
    setDefaultTimeLabels();
    loadTimeLabels();
    EXPECT_STREQ(endTimeLabels[15], "ab:cd");
}

// Overlapping times are told before they are stored: No keeps the screen
// with what was typed, Yes stores the labels as typed. Each row: {answer}
// -> {the screen stays, the first label in force}.
TEST_F(OptionsScreen, OverlappingTimeLabelsAreTold)
{
    // Each case answers the overlap question with a different button, where 2 is No and 1 is Yes.
    struct Case {
        const char *answer;
        int button;
        bool stays;
        const char *firstStart;
    };
    const Case cases[] = {{"No", 2, true, "07:00"}, {"Yes", 1, false, "07:15"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        setDefaultTimeLabels();
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_TIME_LABELS), 0);
        // Row 1 becomes 07:15 to 07:45. It overlaps row 2, which keeps its default 07:30 to 08:00.
        ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 1, 1, "07:15"), 0);
        ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 2, 1, "07:45"), 0);
        uitest::answerNextGeneric(c.button);
        ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_CONFIRM), 0);
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].text, formatMessage(TLB_OVERLAP, 1, "07:15", "07:45", 2, "07:30", "08:00"));
        EXPECT_EQ(timeLabelsPanel > 0, c.stays);
        EXPECT_STREQ(startTimeLabels[0], c.firstStart);
        if (timeLabelsPanel > 0)
            ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_QUIT), 0);
    }
    // Later tests start from the default labels whichever answer ran last.
    setDefaultTimeLabels();
}
