// The course list: opening from the menu, new, edit, delete, up and down.
#include "course_uifixture.h"

#include "editors/courselist.h"
#include "ui/filecommands.h"

using namespace courseui;
using CourseList = CourseUiTest;

TEST_F(CourseList, MenuShowsTheCoursesOfTheChosenBranchInOrder)
{
    openCourseList();
    EXPECT_TRUE(uitest::panelVisible(courseSelPanel));
    ASSERT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 1);
    EXPECT_EQ(cellText(courseSelPanel, COURSE_SEL_TABLE, 1, 1), "Algorithms");
    EXPECT_EQ(dimmed(courseSelPanel, COURSE_SEL_EDIT), 0);
    EXPECT_EQ(dimmed(courseSelPanel, COURSE_SEL_ADDBRANCH), 0);
    EXPECT_TRUE(uitest::savePanelPng(courseSelPanel, screenshotPath("course_list")));
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
    EXPECT_EQ(uitest::popupDepth(), 0);
}

TEST_F(CourseList, NewCourseIsAddedOnConfirmWithTheNextOrder)
{
    openCourseList();
    atDepth(2, [] {
        EXPECT_EQ(visible(coursePanel, COURSE_ADD_NEXT), 1);
        EXPECT_EQ(listLabels(coursePanel, COURSE_BRANCHES), std::vector<std::string>{"1. Software"});
        EXPECT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Graphs"), 0);
        uitest::answerNextGeneric(1);  // the turn part has no groups: go on
        EXPECT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADD), 0);
    ASSERT_EQ(courseMap.count, 3);
    const Course *added = static_cast<Course *>(GetElementByIndex(&courseMap, 2));
    EXPECT_EQ(added->name.value_or(""), "Graphs");
    EXPECT_EQ(added->order, 3);
    EXPECT_EQ(isDocumentModified(), 1);
    EXPECT_EQ(editedCourse, nullptr);
    EXPECT_EQ(courseListRow(added->id), 2);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}
