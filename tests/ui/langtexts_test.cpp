/*
 * Checks the message table against the English message file and against what the program passes to
 * each text. It reads keys from the file's "messages" section and compares them with the keys the
 * program lists, with no key listed twice. Each text's printf-style conversion letters are
 * extracted and compared with a fixed expected sequence, and every text not in that list must have
 * none. Further tests cover a failed load, freeing the table, and how one key is read from an INI
 * file. The fixture reloads table 2 after each test, so later tests start from loaded texts.
 */
#include "ui/langtexts.h"

#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/inifile.h"

namespace {

// Keys of section "messages" as written in a message file.
std::set<std::string> keysInFile(const std::string &path) {
    // A file that cannot be opened gives an empty set, which fails the comparison with the
    // program's keys.
    std::ifstream in(path);
    std::set<std::string> keys;
    std::string line;
    bool inMessages = false;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with ';' or '#' are skipped before the section and key
        // checks.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Any section header switches the state, so only lines after "[messages]" and before
            // the next header count.
            inMessages = line.rfind("[messages]", 0) == 0;
            continue;
        }
        std::size_t eq = line.find('=');
        // The key is everything before the first '=', with no trimming; a line without '=' adds
        // nothing.
        if (inMessages && eq != std::string::npos) keys.insert(line.substr(0, eq));
    }
    return keys;
}

// The placeholders of a text in order, one letter each ("%%" left out).
std::string placeholders(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%') continue;
        // "%%" is a literal percent sign and is skipped with its second character.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            i++;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && std::string("-+ 0#.0123456789hlLzjt").find(text[j]) != std::string::npos) j++;
        // A '%' at the very end adds nothing.
        if (j < text.size()) out.push_back(text[j]);
        i = j;
    }
    return out;
}

class MessageTable : public testing::Test {
protected:
    // Tests here free or fail loads, so the table is reloaded afterwards for whatever runs next.
    void TearDown() override { loadMessages(2); }
};

} // namespace

TEST_F(MessageTable, EnglishFileHasExactlyTheKeysTheProgramReads) {
    // The 196 keys of the first release are all still read; later work adds
    // keys in both places at once.
    ASSERT_GE(messageKeyCount, 196);
    std::set<std::string> inFile = keysInFile("lng/lng2.ini");
    std::set<std::string> read;
    for (int i = 0; i < messageKeyCount; i++) read.insert(messageKeys[i].key);
    // A key listed twice collapses in the set, so the size falls below the count.
    EXPECT_EQ(read.size(), static_cast<std::size_t>(messageKeyCount)) << "a key is listed twice";
    // Set equality fails both for a key the program reads but the file lacks and for a key the
    // file has but the program never reads.
    EXPECT_EQ(inFile, read);

    ASSERT_EQ(loadMessages(2), 0);
    // After loading, each text the program reads must be non-empty.
    for (int i = 0; i < messageKeyCount; i++) EXPECT_FALSE(messageKeys[i].text->empty()) << messageKeys[i].key;
    EXPECT_EQ(WARNING_TITLE, "Warning");
    EXPECT_EQ(YES_TEXT, "Yes");
    EXPECT_EQ(MAIN_FULL_DOW[0], "Monday");
    EXPECT_EQ(CSV_DOW[5], "Saturday");
    EXPECT_EQ(MSC_SAVE_FAILED, "The settings could not be saved.");
    EXPECT_EQ(MAIN_DATA_WILL_BE_LOST, "The changes that are not saved will be lost.\nContinue?");
}

// The program fills these texts with values in this order (d number, s text);
// every other text is shown as it is and must carry no placeholder.
TEST_F(MessageTable, EnglishPlaceholdersMatchWhatTheProgramPasses) {
    struct Case {
        const std::string *text;
        const char *expected;
    } cases[] = {
        {&DTU_WRONG_DAY, "d"},
        {&DBI_ERROR_MSG, "ss"},
        {&EPR_DELETE_CHECK_MESSAGE, "s"},
        {&MAIN_WRONG_NUM_OF_STUDENTS, "sdss"},
        {&MAIN_DELETE_GROUP, "s"},
        {&MAIN_DELETE_BRANCH, "s"},
        {&MAIN_DELETE_COURSE, "s"},
        {&EOC_DETAIL_DESCRIPTION, "sssddddddssss"},
        {&OPT_OPTIMIZATION_FINISHED, "dd"},
        {&RMP_DELETE_CHECK_MESSAGE, "s"},
        {&RMP_DELETE_USED_MESSAGE, "sdd"},
        {&DBI_TUTOR_LIMIT, "d"},
        {&DBI_STUDENT_LIMIT, "d"},
        {&DBI_BRANCH_LIMIT, "d"},
        {&DBI_MARKER_MISMATCH, "sdd"},
        {&DBI_LESSONS_SKIPPED, "d"},
        {&DBX_ROWS_READ, "d"},
        {&DBX_ROWS_READ_ONE, "d"},
        {&DBX_NO_ANSWER, "d"},
        {&DBI_IMPORT_ADDED, "d"},
        {&DBI_ROWS_LEFT_OUT, "ds"},
        {&DBI_TEXTS_CUT, "ds"},
        {&DBI_IMPORT_ADDED_ONE, "d"},
        {&DBI_ROWS_LEFT_OUT_ONE, "ds"},
        {&DBI_ROWS_REPEATED, "ds"},
        {&DBI_ROWS_REPEATED_ONE, "ds"},
        {&DBI_TEXTS_CUT_ONE, "ds"},
        {&DBI_LETTERS_REPLACED, "ds"},
        {&DBI_LETTERS_REPLACED_ONE, "ds"},
        {&DBI_BRANCH_CODES_UNKNOWN, "ds"},
        {&DBI_BRANCH_CODES_UNKNOWN_ONE, "ds"},
        {&STU_DELETE_CHECK_MESSAGE, "s"},
        {&STU_LIST_FULL, "d"},
        {&STU_IMPORT_DONE, "d"},
        {&STU_IMPORT_CUT_NAMES, "d"},
        {&STU_IMPORT_INVALID_BYTES, "d"},
        {&STU_IMPORT_BAD_LINE, "dd"},
        {&STU_IMPORT_BAD_NUMBER, "dsd"},
        {&STU_IMPORT_FULL, "ddd"},
        {&STU_IMPORT_CANNOT_READ, "ss"},
        {&MISC_FILE_DAMAGED, "d"},
        {&OPT_LESSONS_WILL_BE_REMOVED, "ds"},
        {&OPT_LESSONS_REMOVED, "ds"},
        {&OPT_LESSONS_NOT_PLACED, "ddd"},
        {&OPT_ALL_LESSONS_PLACED, ""},
        {&OPT_PREDICTION_NOTE, ""},
        {&MAIN_IMPORT_ROOMS_QUESTION, "dddddd"},
        {&MAIN_IMPORT_ROOMS_DONE, "ddddd"},
        {&MAIN_IMPORT_TUTORS_QUESTION, "ddddd"},
        {&MAIN_IMPORT_TUTORS_DONE, "dddd"},
        {&MAIN_IMPORT_ROOMS_RECORDS, "ddddddddd"},
        {&MAIN_IMPORT_ROOMS_PROPERTIES, "ds"},
        {&MAIN_IMPORT_ROOMS_MISSING, ""},
        {&MAIN_IMPORT_TUTORS_RECORDS, "ddddddddd"},
        {&MAIN_IMPORT_TUTORS_MISSING, ""},
        {&MAIN_IMPORT_TUTORS_FILE_SELECT, ""},
        {&MAIN_IMPORT_BLOCKS_FILE_SELECT, ""},
        {&MAIN_IMPORT_BLOCKS_QUESTION, "dsdd"},
        {&MAIN_IMPORT_BLOCKS_LEFT_OUT, "ds"},
        {&MAIN_IMPORT_BLOCKS_NO_ROOM, "d"},
        {&MAIN_IMPORT_BLOCKS_DONE, "dsd"},
        {&MAIN_IMPORT_BLOCKS_NOTHING, "d"},
        {&MAIN_PRINT_FAILED, ""},
        {&OPT_MORE_COURSES, "sd"},
        {&OPT_DELETED_COURSE, "d"},
        {&AST_STUDENTS_PLACED, "dd"},
        {&AST_STUDENTS_PLACED_NOT_ALL, "dds"},
        {&STU_IMPORT_LEFT_OUT, "ds"},
        {&STU_IMPORT_MORE_LEFT_OUT, "d"},
        {&STU_IMPORT_NO_NUMBER, "d"},
        {&STU_IMPORT_NEGATIVE_NUMBER, "dd"},
        {&STU_IMPORT_NUMBER_TAKEN, "dds"},
        {&STU_IMPORT_NUMBER_REPEATED, "ddd"},
        {&LTR_LOST_QUESTION, "s"},
        {&LTR_LOST_IN_FIELD, "ss"},
        {&LTR_LOST_IN_ROW, "sds"},
        {&LTR_LOST_MORE, "d"},
        {&STU_IMPORT_LETTERS, "ds"},
        {&STU_IMPORT_LETTERS_ONE, "ds"},
        {&STU_IMPORT_LETTERS_LINE, "dss"},
        {&STU_IMPORT_MORE_LETTERS, "d"},
        {&STU_IMPORT_DONE_ONE, "d"},
        {&STU_IMPORT_LEFT_OUT_ONE, "ds"},
        {&STU_IMPORT_MORE_LEFT_OUT_ONE, "d"},
        {&STU_IMPORT_INVALID_BYTES_ONE, "d"},
        {&STU_IMPORT_BAD_LINE_ONE, "dd"},
        {&STU_IMPORT_BAD_NUMBER_ONE, "dsd"},
        {&STU_IMPORT_FULL_ONE, "ddd"},
        {&EPR_TOO_MANY, "d"},
        {&EXT_DELETE_USED_MESSAGE, "sd"},
        {&SET_YEAR_OUT_OF_RANGE, "dd"},
        {&SET_DATE_AFTER_WEEK_52, "dd"},
        {&BLK_NO_WEEKS, "dd"},
        {&BLK_LEFT_OPEN_PAINT, "ds"},
        {&BLK_LEFT_OPEN_COPY, "ddddds"},
        {&BLK_LEFT_OPEN_STORE, "ds"},
        {&BLK_OPEN_IN_WEEK, "dsss"},
        {&BLK_OPEN_IN_WEEKS, "ddsss"},
        {&BLK_OPEN_MORE, "d"},
        {&MAIN_BRANCHES_YEAR_FULL, "d"},
        {&MAIN_BRANCHES_FULL, "d"},
        {&MAIN_GROUPS_BRANCH_FULL, "d"},
        {&MAIN_GROUPS_FULL, "d"},
        {&MAIN_GEN_GROUPS_RANGE, "d"},
        {&MAIN_NO_FREE_ID, "d"},
        {&VIEW_SKIPPED_LESSONS, "d"},
        {&ETU_TOO_MANY_TUTORS, "d"},
        {&ERO_TOO_MANY_ROOMS, "d"},
        {&MAIN_LOAD_REPORT, "s"},
        {&MAIN_LOAD_REPORT_EXAMPLE, "ssd"},
        {&MAIN_LOAD_REPORT_READ_AS, "ssd"},
        {&MAIN_LOAD_BEYOND_CAPACITY, "d"},
        {&MAIN_LOAD_WRONG_ELEMENT, "d"},
        {&MAIN_LOAD_BAD_NUMBER, "d"},
        {&MAIN_LOAD_ID_OUT_OF_RANGE, "d"},
        {&MAIN_LOAD_DUPLICATE_ID, "d"},
        {&MAIN_LOAD_LESSON_OUTSIDE_GRID, "d"},
        {&MAIN_LOAD_CUT_TEXT, "d"},
        {&MAIN_LOAD_INVALID_UTF8, "dd"},
        {&MAIN_LOAD_CHANGED_TEXT, "ds"},
        {&MAIN_LOAD_UNKNOWN_PROPERTY, "d"},
        {&MAIN_LOAD_PERIOD_DROPPED, "d"},
        {&MAIN_LOAD_LESSON_RENUMBERED, "d"},
        {&MAIN_LOAD_GRID_CELLS, "d"},
        {&MAIN_LOAD_PERIOD_SHARED, "d"},
        {&MAIN_LOAD_HOURS_DROPPED, "d"},
        {&MAIN_LOAD_WEEKS_CHANGED, "d"},
        {&MAIN_LOAD_TURN_RENUMBERED, "d"},
        {&MAIN_LOAD_NAMES_NOTHING, "d"},
        {&MAIN_LOAD_REPEATED_GROUP, "d"},
        {&MAIN_LOAD_VALUE_REPLACED, "d"},
        {&MAIN_LOAD_GROUP_TOO_LARGE, "d"},
        {&MAIN_LOAD_CONTROL_REFERENCE, "d"},
        {&MAIN_LOAD_PERIOD_BACKWARDS, "d"},
        {&MAIN_LOAD_NEGATIVE_COUNT, "d"},
        {&MAIN_LOAD_NOTE_DROPPED, "d"},
        {&MAIN_LOAD_HOURS_UNREADABLE, "d"},
        {&MAIN_LOAD_ID_LEAVES_LITTLE_ROOM, "d"},
        {&MAIN_LOAD_ID_RENUMBERED, "d"},
        {&MAIN_LOAD_LIST_PIECE_DROPPED, "d"},
        {&DET_WRONG_HOURS, "d"},
        {&MAIN_REPLACE_FILE, "s"},
        {&MAIN_HIDDEN_LESSONS, "d"},
        {&ESC_TITLE_EDIT_WEEK, "d"},
        {&MAIN_DELETE_SCHEDULE_THIS_WEEK, "d"},
        {&EML_COMPOSER_FAILED, "ds"},
        {&HLP_NO_MANUAL, "s"},
        {&HLP_VIEWER_FAILED, "ds"},
        {&HLP_VIEWER_MISSING, "s"},
        {&TLB_OVERLAP, "dssdss"},
        {&OBL_MODULAR_PLAN, "d"},
    };
    ASSERT_EQ(loadMessages(2), 0);
    // Texts are matched by address, so a case counts only if it names the same global that the key
    // table points to.
    std::set<const std::string *> formatted;
    for (const Case &c : cases) {
        EXPECT_EQ(placeholders(*c.text), c.expected) << *c.text;
        formatted.insert(c.text);
    }
    // Every other message text must be free of placeholders; a stray '%' would be filled with
    // nothing the program passes.
    for (int i = 0; i < messageKeyCount; i++) {
        if (!formatted.count(messageKeys[i].text)) {
            EXPECT_EQ(placeholders(*messageKeys[i].text), "") << messageKeys[i].key;
        }
    }
}

TEST_F(MessageTable, MissingFileLeavesEveryTextEmpty) {
    // The table is loaded first, so the empty texts afterwards show that the failed load discarded
    // them.
    ASSERT_EQ(loadMessages(2), 0);
    // No file exists for this number, and the load must report failure with -1.
    EXPECT_EQ(loadMessages(97), -1);
    for (int i = 0; i < messageKeyCount; i++) EXPECT_EQ(*messageKeys[i].text, "") << messageKeys[i].key;
}

TEST_F(MessageTable, FreeEmptiesTheTexts) {
    ASSERT_EQ(loadMessages(2), 0);
    freeMessages();
    EXPECT_EQ(ERROR_TITLE, "");
    EXPECT_EQ(CSV_DOW[0], "");
}

TEST(ReadMessage, LineBreaksEncodingCutAndMissingKeys) {
    // The INI text holds the cases in its "messages" section and one key in another section, which
    // must not be read.
    IniFile ini;
    ini.readFromText("[messages]\n"
                     "ONE=first<nl>second\n"
                     "TWO=a<nl><nl>b\n"
                     "NESTED=<<nl>nl>\n"
                     "LETTERS=\xC4\x8C" "as \xC5\xBE" "e\n" // "Čas že" in UTF-8
                     "LONG=" + std::string(1500, 'x') + "\n"
                     "LONG_MARKERS=" + std::string(1019, 'y') + "<nl><nl>\n"
                     "EMPTY=\n"
                     "[other]\n"
                     "ELSEWHERE=not a message\n");
    struct Case {
        const char *key;
        std::string expected;
    } cases[] = {
        {"ONE", "first\nsecond"},
        {"TWO", "a\n\nb"},
        {"NESTED", "<\nnl>"},
        {"LETTERS", "\xC8" "as \x9E" "e"},
        {"LONG", std::string(1023, 'x')},
        // cut first, then the markers: the second one lost its ending
        {"LONG_MARKERS", std::string(1019, 'y') + "\n"},
        {"EMPTY", ""},
        {"ELSEWHERE", ""},
        {"NOT_THERE", ""},
    };
    for (const Case &c : cases) {
        // Each text starts as "old", so a key that yields "" shows the text is overwritten rather
        // than left alone.
        std::string text = "old";
        // The LONG case shows the text is cut to 1023 characters. Each "<nl>" becomes a line
        // break, and a marker made by a replacement is not replaced again: "<<nl>nl>" gives "<"
        // then a break then "nl>". The two-byte UTF-8 letters come out as one byte each. For
        // LONG_MARKERS, 1019 + 8 = 1027 characters are cut to 1023, leaving one whole "<nl>" that
        // becomes the single break.
        readMessage(ini, text, c.key);
        EXPECT_EQ(text, c.expected) << c.key;
    }
}
