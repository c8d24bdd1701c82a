// The timetable export over a file that is there: the file is replaced only
// by a complete export, so a disk that fills half way leaves it whole and
// the planner is told.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mainwinfixture.h"
#include "platform/msgformat.h"
#include "support/filetext.h"
#include "support/savefailure.h"
#include "ui/langtexts.h"

namespace {

class ExportReplace : public MainWindowTest {
protected:
    // The export command with the replace question answered Yes.
    int exportOver(const std::string &file)
    {
        uitest::answerNextFile(file);
        uitest::answerNextGeneric(1);
        return uitest::chooseMenuItem(menuBar(), MENUBAR_DATA_CSV_EXPORT);
    }
};

}  // namespace

TEST_F(ExportReplace, AWriteThatFailsHalfWayKeepsTheOldFileAndSaysSo)
{
    const std::string old = "the timetable of last term;\n";
    struct Case {
        const char *what;
        rlim_t limit;  // bytes a file may hold; RLIM_INFINITY for no limit
        bool fails;
    } cases[] = {
        {"disk full after a few rows", 1000, true},
        {"disk full before the first byte", 0, true},
        {"room enough", RLIM_INFINITY, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = path(std::string("out_") + std::to_string(&c - cases));
        std::filesystem::create_directory(folder);
        const std::string csv = (folder / "timetable.csv").string();
        std::ofstream(csv, std::ios::binary) << old;
        uitest::clearPopupLog();

        int result = -1;
        ASSERT_NO_FATAL_FAILURE(saveWithShortWrites(c.limit, [&] { return exportOver(csv); }, &result));
        ASSERT_EQ(result, 0);

        const auto &log = uitest::popupLog();
        ASSERT_FALSE(log.empty());
        if (c.fails) {
            EXPECT_EQ(fileText(csv), old);
            EXPECT_EQ(log.back().title, ERROR_TITLE);
            EXPECT_EQ(log.back().text.rfind(MAIN_EXPORT_FAILED, 0), 0u) << log.back().text;
            EXPECT_NE(log.back().text.find("timetable.csv"), std::string::npos) << log.back().text;
        } else {
            EXPECT_NE(fileText(csv), old);
            EXPECT_GT(fileText(csv).size(), 1000u);  // so the limit above cuts it
            EXPECT_EQ(log.back().text, formatMessage(MAIN_REPLACE_FILE, csv));  // the question, no error
        }
        // No temporary file is left beside it.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"timetable.csv"});
        EXPECT_EQ(saveDimmed(), 1);
    }
}

// File > Print into a PDF file that is there: the same rule as the export.
TEST_F(ExportReplace, APrintToAPdfFileThatFailsHalfWayKeepsTheOldFileAndSaysSo)
{
    const std::string old = "%PDF-1.4 the timetable printed last week\n";
    struct Case {
        const char *what;
        rlim_t limit;
        bool fails;
    } cases[] = {
        {"disk full after a few bytes", 200, true},
        {"disk full before the first byte", 0, true},
        {"room enough", RLIM_INFINITY, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = path(std::string("pdf_") + std::to_string(&c - cases));
        std::filesystem::create_directory(folder);
        const std::string pdf = (folder / "timetable.pdf").string();
        std::ofstream(pdf, std::ios::binary) << old;
        uitest::clearPopupLog();

        int result = -1;
        ASSERT_NO_FATAL_FAILURE(saveWithShortWrites(c.limit, [&] {
            uitest::answerNextPrint(pdf);
            return uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_PRINT);
        }, &result));
        ASSERT_EQ(result, 0);

        const auto &log = uitest::popupLog();
        ASSERT_FALSE(log.empty());
        if (c.fails) {
            EXPECT_EQ(fileText(pdf), old);
            EXPECT_EQ(log.back().title, ERROR_TITLE);
            EXPECT_EQ(log.back().text.rfind(MAIN_PRINT_FAILED, 0), 0u) << log.back().text;
            EXPECT_NE(log.back().text.find("timetable.pdf"), std::string::npos) << log.back().text;
        } else {
            const std::string printed = fileText(pdf);
            EXPECT_EQ(printed.rfind("%PDF", 0), 0u);
            EXPECT_GT(printed.size(), 200u);  // so the limit above cuts it
            EXPECT_EQ(log.back().kind, "print");  // no message after it
        }
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"timetable.pdf"});
    }
}
