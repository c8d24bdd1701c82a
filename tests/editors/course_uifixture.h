// The course list and course screen driven through their panels, on the
// small year of the lesson-dialog tests: course "Algorithms" (lectures,
// weeks 1..15, one turn of tutor Novak with two turn parts for groups RI-1
// and RI-2) and "Databases" of a second-year branch.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/coursescreen.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "panels/course_screen.h"
#include "panels/izberi_predmet.h"
#include "panels/workspace.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "ui/ctrlread.h"
#include "ui/panelhandles.h"
#include "ui/schedule_uifixture.h"

namespace courseui {

using scheduleui::BRANCH_1;
using scheduleui::GROUP_1;
using scheduleui::GROUP_2;
using scheduleui::ROOM_A;
using scheduleui::ROOM_B;
using scheduleui::TUTOR_1;
using scheduleui::TUTOR_2;

class CourseUiTest : public scheduleui::ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        std::filesystem::create_directories("screenshots");
        courseSelectionFilter = {scheduleui::PROGRAM_1, 1, BRANCH_1, -1, -1, -1};
        course->order = 1;
        course2->order = 2;
        // Week 1 holds the first day of the winter semester, as a read document sets it.
        setDefaultSchoolYearSettings();
        setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear);
    }
    void TearDown() override
    {
        // A test that failed half-way may leave dialogs open.
        while (uitest::popupDepth() > 0)
            RemovePopup(0);
        setSchoolYearStart(3, 10, 2005);
        ScheduleUiTest::TearDown();
    }

    // The course list as the Edit menu opens it.
    static void openCourseList() { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_COURSE), 0); }

    static std::vector<std::string> popupTexts()
    {
        std::vector<std::string> texts;
        for (const auto &p : uitest::popupLog())
            texts.push_back(p.text);
        return texts;
    }
    static std::vector<int> lessonIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < scheduleEntityCount; ++i)
            ids.push_back(scheduleEntityArray[i].id);
        return ids;
    }
    static Turn *turnOf(const Course *c, int type, int index)
    {
        const CoursePart *p = static_cast<CoursePart *>(GetElementById(&c->courseParts, type));
        return p ? static_cast<Turn *>(GetElementByIndex(&p->turns, index)) : nullptr;
    }
    // The row of the course in the course list, 0 when it is not listed.
    static int courseListRow(int courseId)
    {
        for (int r = 1; r <= tableRows(courseSelPanel, COURSE_SEL_TABLE); ++r)
            if (ctrlCellInt(courseSelPanel, COURSE_SEL_TABLE, 2, r) == courseId)
                return r;
        return 0;
    }
    static int ctrlCellInt(int panel, int table, int column, int row)
    {
        int v = -1;
        GetTableCellVal(panel, table, MakePoint(column, row), v);
        return v;
    }
    // The course screen for a stored course, run until `actions` (posted
    // inside its loop) close it.
    static void editStored(int courseId, std::function<void()> actions)
    {
        whenAtLeastDepth(1, actions);
        editCourseById(courseId);
    }
};

} // namespace courseui
