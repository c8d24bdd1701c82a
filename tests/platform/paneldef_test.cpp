/*
 * Tests the reader of XML panel files and of the label files that give their texts. A panel file
 * yields panels, controls, menus, callbacks and named constants, which must equal those in the
 * generated header the code is compiled with. A constant's name joins the panel's and the
 * control's names with an underscore, as DEMO and GRID give DEMO_GRID. A faulty file is refused
 * with an error naming its file and line. Label files map names to texts, and keys naming nothing
 * in the panel file are reported.
 */
#include "platform/paneldef.h"
#include "platform/userint.h"

#include "test_panels/demo.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Writes the text byte for byte to a path from tempPath and returns that path; a repeated name
// overwrites the earlier file.
std::string writeTemp(const std::string &name, const std::string &text) {
    std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(PanelDef, GeneratedConstantsMatchTheFile) {
    std::string error;
    auto file = paneldef::readPanelFile(QUOREL_TEST_DATA "/panels/demo.uir", error);
    ASSERT_TRUE(file) << error;
    // The numbers compiled into the code are the ones the loader sees.
    std::map<std::string, int> constants;
    // at() throws for a name the file lacks, which fails the test rather than comparing against a
    // default 0.
    for (const auto &[name, value] : paneldef::constantsOf(*file)) constants[name] = value;
    EXPECT_EQ(constants.at("RM_SLCTR"), RM_SLCTR);
    EXPECT_EQ(constants.at("RM_SLCTR_QUIT"), RM_SLCTR_QUIT);
    EXPECT_EQ(constants.at("DEMO_GRID"), DEMO_GRID);
    EXPECT_EQ(constants.at("DEMOPAGE_1_LIST"), DEMOPAGE_1_LIST);
    EXPECT_EQ(constants.at("DEMOBAR_FILE_EXPORT_CSV"), DEMOBAR_FILE_EXPORT_CSV);
    // These pin the values themselves, so a renumbering shows up here even while the header and
    // the file agree.
    EXPECT_EQ(RM_SLCTR, 1);
    EXPECT_EQ(DEMO, 2);
    EXPECT_EQ(RM_SLCTR_ROOMS, 2);
    EXPECT_EQ(RM_SLCTR_SELECT, 3);
    // Menu ids follow file order, separators included, so they are consecutive.
    EXPECT_EQ(DEMOBAR_FILE, 2);
    EXPECT_EQ(DEMOBAR_FILE_SAVE, 3);
    EXPECT_EQ(DEMOBAR_FILE_EXPORT, 5);
    EXPECT_EQ(DEMOBAR_FILE_EXPORT_CSV, 6);
    EXPECT_EQ(DEMOBAR_FILE_LOCKED, 7);

    // Panels and controls are found by the constant values checked above.
    const paneldef::PanelDef *demo = file->findPanel(DEMO);
    ASSERT_TRUE(demo);
    const paneldef::ControlDef *grid = demo->findControl(DEMO_GRID);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->kind, KIND_TABLE);
    EXPECT_EQ(grid->columns.size(), 3u);
    // Columns are indexed from 0: the third is hidden, the second is hot, and the first has a line
    // on its right.
    EXPECT_FALSE(grid->columns[2].visible);
    EXPECT_EQ(grid->columns[1].mode, VAL_HOT);
    EXPECT_TRUE(grid->columns[0].lineRight);
    EXPECT_EQ(demo->findControl(DEMO_VIEW)->items.size(), 2u);
    // The colour keeps its text form as written in the file.
    EXPECT_EQ(demo->findControl(DEMO_BLOCKED)->value, "0xFF0000");

    auto callbacks = paneldef::callbacksOf(*file);
    ASSERT_FALSE(callbacks.empty());
    EXPECT_EQ(callbacks[0].callback, "RmSlctrSelectCallback");
    EXPECT_EQ(callbacks[0].form, 'c');
}

TEST(PanelDef, RejectsFaultyFilesWithFileAndLine) {
    struct Case {
        const char *what;
        std::string xml;
        std::string expected;
    } cases[] = {
        {"unknown kind", "<uir>\n<panel const=\"P\" id=\"1\">\n<control const=\"A\" kind=\"knob\"/></panel></uir>",
         ":3: unknown control kind 'knob'"},
        {"misspelt attribute", "<uir><panel const=\"P\" id=\"1\"><control const=\"A\" kind=\"string\" maxlenght=\"3\"/>"
                               "</panel></uir>",
         "unknown attribute 'maxlenght'"},
        {"duplicate control", "<uir><panel const=\"P\" id=\"1\"><control const=\"A\" kind=\"string\"/>"
                              "<control const=\"A\" kind=\"string\"/></panel></uir>",
         "a second control A"},
        {"lower-case constant", "<uir><panel const=\"p\" id=\"1\"/></uir>", "constant 'p'"},
        {"missing id", "<uir><panel const=\"P\"/></uir>", "needs the attribute 'id'"},
        {"duplicate panel id", "<uir><panel const=\"P\" id=\"1\"/><panel const=\"Q\" id=\"1\"/></uir>",
         "a second panel with id 1"},
        {"close names nothing", "<uir><panel const=\"P\" id=\"1\" close=\"QUIT\"/></uir>", "close names the control"},
        {"menubar names nothing", "<uir><panel const=\"P\" id=\"1\" menubar=\"BAR\"/></uir>", "menu bar 'BAR'"},
        {"bad callback", "<uir><panel const=\"P\" id=\"1\" callback=\"do it\"/></uir>", "not a function name"},
        {"bad colour", "<uir><panel const=\"P\" id=\"1\"><control const=\"C\" kind=\"color\" value=\"red\"/>"
                       "</panel></uir>",
         "must be a colour"},
        {"item outside a list", "<uir><panel const=\"P\" id=\"1\"><control const=\"C\" kind=\"string\"><item/>"
                                "</control></panel></uir>",
         "<item> belongs in"},
        {"broken XML", "<uir><panel const=\"P\" id=\"1\"></uir>", ":1:"},
        {"same name twice", "<uir><panel const=\"P\" id=\"1\"><control const=\"A_B\" kind=\"string\"/></panel>"
                            "<panel const=\"P_A\" id=\"2\"><control const=\"X\" kind=\"string\"/><control const=\"B\" kind=\"string\"/></panel></uir>",
         "stands for two different things"},
    };
    for (const Case &c : cases) {
        std::string path = writeTemp("bad.uir", c.xml);
        std::string error;
        EXPECT_FALSE(paneldef::readPanelFile(path, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // A file that cannot be opened is refused the same way, with its own message.
    EXPECT_FALSE(paneldef::readPanelFile("/nonexistent/x.uir", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(PanelDef, ReadsLabelFiles) {
    std::string path = writeTemp("demo_lng2.lwl", "\xEF\xBB\xBF# comment\r\n"
                                                  "; also a comment\n"
                                                  "\n"
                                                  "DEMO=Demo window\n"
                                                  "DEMO_VIEW.item1 = Tutors<nl>and more\n"
                                                  "DEMO_NAME==x= \n"
                                                  "NOT_THERE=1\n");
    paneldef::LabelFile labels;
    std::string error;
    ASSERT_EQ(paneldef::readLabelFile(path, labels, error), 0) << error;
    EXPECT_EQ(labels.texts.at("DEMO"), "Demo window");
    // The blanks around '=' are dropped, and the <nl> marker becomes a newline.
    EXPECT_EQ(labels.texts.at("DEMO_VIEW.item1"), "Tutors\nand more");
    // Only the first '=' splits the line, and the value's trailing blank is kept.
    EXPECT_EQ(labels.texts.at("DEMO_NAME"), "=x= ");
    std::string uirError;
    auto file = paneldef::readPanelFile(QUOREL_TEST_DATA "/panels/demo.uir", uirError);
    ASSERT_TRUE(file);
    // Every other key, the list item key included, names something in demo.uir; NOT_THERE alone
    // does not.
    EXPECT_EQ(paneldef::unknownLabelKeys(*file, labels), std::vector<std::string>{"NOT_THERE"});

    EXPECT_EQ(paneldef::readLabelFile("/nonexistent/x.lwl", labels, error), UIE_LABEL_FILE_MISSING);
    std::string bad = writeTemp("bad.lwl", "DEMO=ok\njust words\n");
    EXPECT_EQ(paneldef::readLabelFile(bad, labels, error), UIE_BAD_LABEL_FILE);
    EXPECT_NE(error.find(":2:"), std::string::npos);
}
