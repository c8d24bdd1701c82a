// The selection filter driven through the rings of two small test panels,
// as the planner would choose items.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ctrlread.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/records.h"
#include "platform/paneldef.h"
#include "platform/testhooks.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/selector.h"
#include "uifixture.h"

namespace {

// Texts inside the program are Windows-1250; this source file is UTF-8.
std::string cp(const char *utf8)
{
    return utf8ToCp1250(utf8);
}

using Item = ListItem;

int ringValue(int panel, int ring)
{
    int value = -12345;
    GetCtrlVal(panel, ring, value);
    return value;
}

// What the rings' callback saw last.
struct RingEvent {
    int panel = 0, control = 0, result = -99, commits = 0;
} ringEvent;

int SelectorTestRingCallback(int panel, int control, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        ringEvent.panel = panel;
        ringEvent.control = control;
        ringEvent.result = selectionFilterChanged(panel, control);
        ringEvent.commits++;
    }
    return 0;
}

const std::string testPanelFolder = std::string(QUOREL_TEST_DATA) + "/ui";
const std::string testPanelFile = "selector_test.uir";

// The control constants of the test panel file, read with the loader's own
// reader so they always match what LoadPanel builds.
std::map<std::string, int> testConstants()
{
    std::string error;
    auto file = paneldef::readPanelFile(testPanelFolder + "/" + testPanelFile, error);
    EXPECT_TRUE(file) << error;
    std::map<std::string, int> constants;
    if (file)
        for (const auto &[name, value] : paneldef::constantsOf(*file))
            constants[name] = value;
    return constants;
}

struct Rings {
    int program = -1, year = -1, branch = -1, group = -1, course = -1, student = -1, other = -1;
};

class SelectorTest : public UiTest {
protected:
    static void SetUpTestSuite()
    {
        REGISTER_CALLBACK(SelectorTestRingCallback);
        constants = testConstants();
        window = Rings{constants["SELWINDOW_PROGRAM"], constants["SELWINDOW_YEAR"],   constants["SELWINDOW_BRANCH"],
                       constants["SELWINDOW_GROUP"],   constants["SELWINDOW_COURSE"], constants["SELWINDOW_STUDENT"],
                       constants["SELWINDOW_OTHER"]};
        dialog = Rings{constants["SELDIALOG_PROGRAM"], constants["SELDIALOG_YEAR"], constants["SELDIALOG_BRANCH"]};
    }

    void SetUp() override
    {
        UiTest::SetUp();
        ringEvent = RingEvent{};
        allocDataModel();
        addProgram(0, "(no programme)", 4);
        addProgram(1, "Računalništvo", 3);
        addProgram(2, "Matematika", 2);
        addBranch(10, 1, 2, "Uni");
        addBranch(11, 1, 2, "Čebelarstvo");
        addBranch(12, 2, 2, "Finance");
        addBranch(13, 1, 1, "First");
        addBranch(14, 1, 2, "Uni");  // same name: listed after branch 10
        addGroup(20, 10, "B");
        addGroup(21, 10, "A");
        addGroup(22, 11, "C");
        addGroup(23, 12, "F");
        addStudent(30, "Ana", "Novak", 100, {20, 21});  // two groups of one branch: listed once
        addStudent(31, "Ivan", "Kos", 101, {22});
        addStudent(32, "Eva", "Zupan", 102, {});        // no group: never listed
        addStudent(33, "Jan", "Horvat", 103, {21});
        addCourse(40, "Statistika", {10});
        addCourse(41, "Algebra", {10, 12});
        addCourse(42, "Čar", {11});

        std::string savedFolder = GetPanelDirectory();
        SetPanelDirectory(testPanelFolder);
        windowPanel = LoadPanel(0, testPanelFile, 1);
        dialogPanel = LoadPanel(0, testPanelFile, 2);
        childPanel = LoadPanel(0, testPanelFile, 2);
        SetPanelDirectory(savedFolder);
        ASSERT_GT(windowPanel, 0) << GetUIErrorDetail();
        ASSERT_GT(dialogPanel, 0);
        ASSERT_GT(childPanel, 0);
        DisplayPanel(windowPanel);
    }

    void TearDown() override
    {
        while (uitest::popupDepth() > 0)
            RemovePopup(0);
        for (int panel : {windowPanel, dialogPanel, childPanel}) {
            unbindSelectionFilter(panel);
            if (panel > 0)
                DiscardPanel(panel);
        }
        freeDataModel();
        UiTest::TearDown();
    }

    void addProgram(int id, const char *name, int years)
    {
        StudyProgram &p = studyProgramArray[studyProgramCount++];
        p.id = id;
        setFixedText(p.name, cp(name));
        p.years = years;
    }
    void addBranch(int id, int programId, int year, const char *name)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = programId;
        b.year = year;
        setFixedText(b.name, cp(name));
    }
    void addGroup(int id, int branchId, const char *name)
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        g.branch_id = branchId;
        setFixedText(g.name, name);
    }
    void addStudent(int id, const char *name, const char *surname, int enrol, std::vector<int> groups)
    {
        Student &s = studentArray[studentCount++];
        s.id = id;
        setFixedText(s.name, name);
        setFixedText(s.surname, surname);
        s.enrol_num = enrol;
        s.year = 2;
        for (int g : groups)
            AddToIntList(&s.group_id, g);
    }
    void addCourse(int id, const char *name, std::vector<int> branches)
    {
        Course *course = allocCourse(id);
        course->name = cp(name);
        for (int b : branches)
            AddToIntList(&course->branches, b);
        ASSERT_EQ(0, AddElement(&courseMap, id, course));
    }

    void bindWindow(SelectionFilter *filter)
    {
        bindSelectionFilter(filter, windowPanel, window.program, window.year, window.branch, window.group,
                            window.course, window.student);
    }
    void bindDialog(SelectionFilter *filter, int panel)
    {
        bindSelectionFilter(filter, panel, dialog.program, dialog.year, dialog.branch, -1, -1, -1);
    }
    // The planner picks the item with this value.
    int choose(int panel, int ring, int value)
    {
        int index = -1;
        if (GetIndexFromValue(panel, ring, index, value) < 0)
            return -1;
        return uitest::chooseItem(panel, ring, index);
    }

    static inline std::map<std::string, int> constants;
    static inline Rings window, dialog;
    int windowPanel = 0, dialogPanel = 0, childPanel = 0;
};

std::string yearLabel(int year)
{
    return std::to_string(year) + ". " + SEL_YEAR;
}

TEST_F(SelectorTest, FirstFillOfEveryRing)
{
    SelectionFilter filter = {0, 1, 0, -1, -1, -1};
    bindWindow(&filter);

    // Programmes in array order, the no-programme entry left out.
    EXPECT_EQ((std::vector<Item>{{SEL_PROGRAMS_ALL, 0}, {cp("Računalništvo"), 1}, {"Matematika", 2}}),
              listItems(windowPanel, window.program));
    EXPECT_EQ(0, ringValue(windowPanel, window.program));
    // All programmes: as many years as the longest programme, entry 0 included.
    EXPECT_EQ((std::vector<Item>{{yearLabel(1), 1}, {yearLabel(2), 2}, {yearLabel(3), 3}, {yearLabel(4), 4}}),
              listItems(windowPanel, window.year));
    EXPECT_EQ(1, ringValue(windowPanel, window.year));
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"First", 13}}), listItems(windowPanel, window.branch));
    // An unset group becomes all groups, even with no group to list.
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}}), listItems(windowPanel, window.group));
    EXPECT_EQ(0, filter.groupId);
    // No course and no student in year 1: the record keeps "not chosen".
    EXPECT_TRUE(listItems(windowPanel, window.course).empty());
    EXPECT_EQ(-1, filter.courseId);
    EXPECT_EQ(-1, filter.studentId);
}

TEST_F(SelectorTest, ListsAreSortedByCollationAndUnsetChoicesTakeTheFirstItem)
{
    SelectionFilter filter = {0, 2, 0, -1, -1, -1};
    bindWindow(&filter);

    // Č sorts between C and D; equal names keep array order.
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {cp("Čebelarstvo"), 11}, {"Finance", 12}, {"Uni", 10}, {"Uni", 14}}),
              listItems(windowPanel, window.branch));
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"A", 21}, {"B", 20}, {"C", 22}, {"F", 23}}),
              listItems(windowPanel, window.group));
    EXPECT_EQ((std::vector<Item>{{"Algebra", 41}, {cp("Čar"), 42}, {"Statistika", 40}}),
              listItems(windowPanel, window.course));
    EXPECT_EQ(41, filter.courseId);
    EXPECT_EQ(41, ringValue(windowPanel, window.course));
    EXPECT_EQ((std::vector<Item>{{"Horvat Jan 103", 33}, {"Kos Ivan 101", 31}, {"Novak Ana 100", 30}}),
              listItems(windowPanel, window.student));
    EXPECT_EQ(33, filter.studentId);
    EXPECT_EQ(5, countFilterBranches(windowPanel));
}

// The window rebinds its rings on every redraw, mostly to what they hold
// already. Kept or refilled, a ring ends up as inserting each item at its
// sorted place leaves it, on the same item too when the record names one the
// ring lacks.
TEST_F(SelectorTest, AKeptRingLooksExactlyLikeARefilledOne)
{
    SelectionFilter filter = {0, 2, 999, -1, -1, -1};  // a branch no ring holds
    ClearListCtrl(windowPanel, window.other);
    for (int i = 0; i < branchCount; i++)
        if (branchArray[i].year == 2)
            zmoInsertListItem(windowPanel, window.other, branchArray[i].name, branchArray[i].id);
    InsertListItem(windowPanel, window.other, 0, SEL_BRANCHES_ALL, 0);
    SetCtrlVal(windowPanel, window.other, 999);
    int expected = -1;
    GetCtrlIndex(windowPanel, window.other, expected);
    ASSERT_EQ(3, expected);  // the first branch inserted, "Uni" 10

    struct Pass {
        const char *what;
        std::function<void()> before;
    };
    const Pass passes[] = {
        {"first fill", [] {}},
        {"kept, the planner had moved it", [&] { SetCtrlIndex(windowPanel, window.branch, 0); }},
        {"refilled, it held another item", [&] { InsertListItem(windowPanel, window.branch, -1, "stray", 77); }},
    };
    for (const Pass &pass : passes) {
        SCOPED_TRACE(pass.what);
        pass.before();
        bindWindow(&filter);
        EXPECT_EQ(listItems(windowPanel, window.other), listItems(windowPanel, window.branch));
        int index = -1;
        GetCtrlIndex(windowPanel, window.branch, index);
        EXPECT_EQ(expected, index);
    }
}

TEST_F(SelectorTest, OnlyTheNoProgrammeEntry)
{
    studyProgramCount = 1;
    studyProgramArray[0].years = 0;
    SelectionFilter filter = {0, 1, 0, -1, -1, -1};
    bindWindow(&filter);
    EXPECT_EQ((std::vector<Item>{{SEL_PROGRAMS_ALL, 0}}), listItems(windowPanel, window.program));
    EXPECT_EQ((std::vector<Item>{{yearLabel(1), 1}}), listItems(windowPanel, window.year));
}

TEST_F(SelectorTest, CascadeFollowsThePlannersChoices)
{
    SelectionFilter filter = {0, 1, 0, -1, -1, -1};
    bindWindow(&filter);

    ASSERT_EQ(0, choose(windowPanel, window.year, 2));
    EXPECT_EQ(0, ringEvent.result);
    EXPECT_EQ(2, filter.year);
    EXPECT_EQ(5, countFilterBranches(windowPanel));

    ASSERT_EQ(0, choose(windowPanel, window.program, 2));  // Matematika: branch Finance only
    EXPECT_EQ(2, filter.programId);
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"Finance", 12}}), listItems(windowPanel, window.branch));
    EXPECT_EQ((std::vector<Item>{{yearLabel(1), 1}, {yearLabel(2), 2}}), listItems(windowPanel, window.year));

    ASSERT_EQ(0, choose(windowPanel, window.branch, 12));
    EXPECT_EQ(12, filter.branchId);
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"F", 23}}), listItems(windowPanel, window.group));
    EXPECT_EQ(41, filter.courseId);

    ASSERT_EQ(0, choose(windowPanel, window.group, 23));
    EXPECT_EQ(23, filter.groupId);

    // A year without branches: the branch ring holds the all entry alone.
    filter = {1, 3, 0, -1, -1, -1};
    refreshSelectionFilter(windowPanel);
    EXPECT_EQ(1, countFilterBranches(windowPanel));
    EXPECT_EQ(1, countFilterBranches());
}

TEST_F(SelectorTest, ChoosingTheSameProgrammeRefillsNothing)
{
    SelectionFilter filter = {1, 2, 0, -1, -1, -1};
    bindWindow(&filter);
    InsertListItem(windowPanel, window.group, -1, "marker", 999);

    ASSERT_EQ(0, uitest::commit(windowPanel, window.program));
    EXPECT_EQ(1, ringEvent.commits);
    EXPECT_EQ(0, ringEvent.result);
    EXPECT_EQ(999, listItems(windowPanel, window.group).back().value) << "the group ring was refilled";

    ASSERT_EQ(0, choose(windowPanel, window.program, 0));
    EXPECT_NE(999, listItems(windowPanel, window.group).back().value);
}

TEST_F(SelectorTest, OtherControlsAndUnboundPanelsChangeNothing)
{
    SelectionFilter filter = {1, 2, 10, 20, 40, 30};
    bindWindow(&filter);
    ASSERT_EQ(0, uitest::chooseItem(windowPanel, window.other, 1));
    EXPECT_EQ(0, ringEvent.result);
    EXPECT_EQ(10, filter.branchId);

    // The dialog was never bound: its change is refused and nothing is read.
    DisplayPanel(dialogPanel);
    ringEvent = RingEvent{};
    InsertListItem(dialogPanel, dialog.year, -1, "9", 9);
    ASSERT_EQ(0, uitest::chooseItem(dialogPanel, dialog.year, 0));
    EXPECT_EQ(-1, ringEvent.result);
    EXPECT_EQ(2, filter.year);

    // Nor after its binding is forgotten.
    SelectionFilter dialogFilter = {0, 1, 0, -1, -1, -1};
    bindDialog(&dialogFilter, dialogPanel);
    unbindSelectionFilter(dialogPanel);
    EXPECT_EQ(0, isSelectionFilterBound(dialogPanel));
    ASSERT_EQ(0, choose(dialogPanel, dialog.year, 2));
    EXPECT_EQ(-1, ringEvent.result);
    EXPECT_EQ(1, dialogFilter.year);
}

// The student ring and the student the grid shows must never disagree: a new
// branch (or programme, or year) chooses that branch's first student.
TEST_F(SelectorTest, NewBranchChoosesAStudentOfThatBranch)
{
    SelectionFilter filter = {1, 2, 0, -1, -1, -1};
    bindWindow(&filter);
    ASSERT_EQ(0, choose(windowPanel, window.student, 31));  // Kos, branch Čebelarstvo
    EXPECT_EQ(31, filter.studentId);

    ASSERT_EQ(0, choose(windowPanel, window.branch, 10));    // Uni: Horvat and Novak
    EXPECT_EQ(33, filter.studentId);
    EXPECT_EQ(filter.studentId, ringValue(windowPanel, window.student));

    ASSERT_EQ(0, choose(windowPanel, window.student, 30));
    ASSERT_EQ(0, choose(windowPanel, window.year, 1));       // no student in year 1
    EXPECT_EQ(-1, filter.studentId);
    EXPECT_TRUE(listItems(windowPanel, window.student).empty());

    ASSERT_EQ(0, choose(windowPanel, window.year, 2));
    ASSERT_EQ(0, choose(windowPanel, window.branch, 11));
    EXPECT_EQ(31, filter.studentId);
    ASSERT_EQ(0, choose(windowPanel, window.program, 2));    // Matematika: nobody in its groups
    EXPECT_EQ(-1, filter.studentId);
    EXPECT_TRUE(listItems(windowPanel, window.student).empty());
}

// After a dialog with its own rings closes, the window's rings still work:
// the planner's first choice there is applied, not thrown away.
TEST_F(SelectorTest, WindowRingsWorkRightAfterAPopupCloses)
{
    SelectionFilter windowFilter = {0, 2, 0, -1, -1, -1};
    SelectionFilter dialogFilter = {0, 1, 0, -1, -1, -1};
    bindWindow(&windowFilter);

    InstallPopup(dialogPanel);
    bindDialog(&dialogFilter, dialogPanel);
    ASSERT_EQ(0, choose(dialogPanel, dialog.year, 2));
    EXPECT_EQ(2, dialogFilter.year);
    RemovePopup(0);

    ASSERT_EQ(0, choose(windowPanel, window.branch, 11));
    EXPECT_EQ(0, ringEvent.result);
    EXPECT_EQ(11, windowFilter.branchId);
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"C", 22}}), listItems(windowPanel, window.group));
    EXPECT_EQ(2, dialogFilter.year) << "the dialog's record must not change";
}

// An editor stays connected while a child dialog binds its own record and
// while the window beneath redraws (and rebinds) its rings.
TEST_F(SelectorTest, EditorKeepsItsRingsUnderAChildDialogAndAWindowRedraw)
{
    SelectionFilter windowFilter = {0, 2, 0, -1, -1, -1};
    SelectionFilter editorFilter = {0, 2, 0, -1, -1, -1};
    SelectionFilter childFilter = {1, 1, 0, -1, -1, -1};
    bindWindow(&windowFilter);
    InstallPopup(dialogPanel);
    bindDialog(&editorFilter, dialogPanel);

    InstallPopup(childPanel);
    bindDialog(&childFilter, childPanel);
    ASSERT_EQ(0, choose(childPanel, dialog.branch, 13));
    EXPECT_EQ(13, childFilter.branchId);
    RemovePopup(0);

    bindWindow(&windowFilter);  // the main window redraws while the editor is open

    ringEvent = RingEvent{};
    ASSERT_EQ(0, choose(dialogPanel, dialog.program, 2));
    EXPECT_EQ(dialogPanel, ringEvent.panel);
    EXPECT_EQ(0, ringEvent.result);
    EXPECT_EQ(2, editorFilter.programId);
    EXPECT_EQ((std::vector<Item>{{SEL_BRANCHES_ALL, 0}, {"Finance", 12}}), listItems(dialogPanel, dialog.branch));
    // The window's and the child's records and rings are untouched.
    EXPECT_EQ(0, windowFilter.programId);
    EXPECT_EQ(1, childFilter.programId);
    EXPECT_EQ(5, countFilterBranches(windowPanel));
    RemovePopup(0);
}

}  // namespace
