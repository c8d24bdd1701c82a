// The course editors on the sample year, and the lesson dialog's way into
// the course screen.
#include "course_uifixture.h"

#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_skupina.h"
#include "panels/det_dur_screen.h"
#include "panels/urnik.h"
#include "editors/hoursdetail.h"
#include "editors/turneditor.h"
#include "ui/filecommands.h"
#include "ui/scheduledialog.h"

using namespace courseui;
using CourseSample = CourseUiTest;

TEST_F(CourseSample, PicturesOfTheCourseDialogsOnTheSampleYear)
{
    // The sample year replaces the fixture data, so the checks below only require rows to exist
    // and do not name courses.
    ASSERT_EQ(loadDocument("samples/sample_uni.xml", 1), 0);
    courseSelectionFilter = {0, 1, 0, -1, -1, -1};
    openCourseList();
    ASSERT_GT(tableRows(courseSelPanel, COURSE_SEL_TABLE), 3);
    EXPECT_TRUE(uitest::savePanelPng(courseSelPanel, screenshotPath("course_list_sample")));
    whenAtLeastDepth(2, [] {
        EXPECT_FALSE(ctrlText(coursePanel, COURSE_NAME).empty());
        EXPECT_GT(tableRows(coursePanel, COURSE_TABLE), 0);
        EXPECT_TRUE(uitest::savePanelPng(coursePanel, screenshotPath("course_screen_sample")));
        whenAtLeastDepth(3, [] {
            EXPECT_TRUE(uitest::savePanelPng(addGroupPanel, screenshotPath("turn_editor_sample")));
            EXPECT_EQ(uitest::commit(addGroupPanel, ADD_GROUP_QUIT), 0);
        });
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Left, true), 0);
        // The duration detail is only looked at, and it is closed with Cancel.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_DETAIL_DURATION), 0);
        EXPECT_GT(tableRows(detailDurationPanel, DETAIL_DUR_TABLE), 0);
        EXPECT_TRUE(uitest::savePanelPng(detailDurationPanel, screenshotPath("hours_detail_sample")));
        EXPECT_EQ(uitest::commit(detailDurationPanel, DETAIL_DUR_CANCEL), 0);
        // Column 1 of the row opens the tutors dialog instead of the turn editor.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1, uitest::Button::Left, true), 0);
        EXPECT_TRUE(uitest::savePanelPng(addTutorPanel, screenshotPath("turn_tutors_sample")));
        EXPECT_EQ(uitest::commit(addTutorPanel, ADD_TUTOR_QUIT), 0);
        EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    ASSERT_EQ(uitest::clickCell(courseSelPanel, COURSE_SEL_TABLE, 1, 2, uitest::Button::Left, true), 0);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
    // Every dialog was left by Quit, Cancel or Close, so the document must still be unmodified.
    EXPECT_EQ(isDocumentModified(), 0) << "looking changes nothing";
}

TEST_F(CourseSample, TheLessonDialogOpensTheCourseScreenAndGoesOnAfterIt)
{
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 4, 2);
    whenShown([this] {
        ASSERT_EQ(uitest::popupDepth(), 1);
        whenAtLeastDepth(2, [] {
            EXPECT_EQ(ctrlText(coursePanel, COURSE_NAME), "Algorithms");
            EXPECT_EQ(ctrlVisible(coursePanel, COURSE_ADD_NEXT), 0);
            ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Algorithms II"), 0);
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
        });
        // Edit course opens the course screen at depth 2 over the lesson dialog; the depth-2
        // callback above renames the course and confirms.
        ASSERT_EQ(uitest::commit(schedulePanel, SCHEDULE_EDIT_COURSE), 0);
        // After the course screen closes, the lesson dialog is still open and its course table
        // shows the new name.
        EXPECT_EQ(uitest::popupDepth(), 1);
        EXPECT_EQ(cellText(schedulePanel, SCHEDULE_COURSES, 1, 1), "Algorithms II");
        EXPECT_EQ(ctrlDimmed(schedulePanel, SCHEDULE_EDIT_COURSE), 0);
        (void)this;
        ASSERT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // The rename is kept in the stored course after the lesson dialog has ended.
    EXPECT_EQ(course->name.value_or(""), "Algorithms II");
}
