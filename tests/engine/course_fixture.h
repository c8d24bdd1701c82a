// The lesson-check year with the course-edit hooks recording every question
// and message (answers from the same queue), and branches for its courses.
#pragma once

#include "engine/courseedit.h"
#include "engine/coursevalidation.h"
#include "schedule_fixture.h"

namespace coursetest {

using namespace schedtest;

// Branch ids the fixture hands out: both courses and groups 0 and 1 join BRANCH_1, and group 2
// joins BRANCH_2.
enum { BRANCH_1 = 10, BRANCH_2 = 11 };

class CourseYear : public ScheduleYear {
public:
    void SetUp() override
    {
        // The base year must exist first, since tpA1, tpC1 and groupArray are used below.
        ScheduleYear::SetUp();
        CourseEditHooks hooks;
        // Questions go to recordAsk and messages to recordTell, so tests can see what the editor
        // asked.
        hooks.askYesNo = recordAsk;
        hooks.showMessage = recordTell;
        setCourseEditHooks(&hooks);
        course1 = getCourseById(courseOf(tpA1));
        course2 = getCourseById(courseOf(tpC1));
        AddToIntList(&course1->branches, BRANCH_1);
        AddToIntList(&course2->branches, BRANCH_1);
        groupArray[0].branch_id = BRANCH_1;
        groupArray[1].branch_id = BRANCH_1;
        groupArray[2].branch_id = BRANCH_2;
    }
    void TearDown() override
    {
        // Any edit still open is ended while the hooks are still set, before the base tears down
        // the year.
        endCourseEditing();
        setCourseEditHooks(nullptr);
        ScheduleYear::TearDown();
    }

    // The working copy's turn part with the id, or NULL.
    static TurnPart *editedTurnPart(int id)
    {
        TurnPart *found = nullptr;
        // The editedCourse check makes this return null when no course is being edited. The search
        // does not stop at a match, so if an id repeats, the last turn's part wins.
        for (int p = 0; editedCourse && p < editedCourse->courseParts.count; ++p) {
            auto *part = static_cast<CoursePart *>(GetElementByIndex(&editedCourse->courseParts, p));
            for (int t = 0; t < part->turns.count; ++t) {
                auto *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, t));
                if (auto *tp = static_cast<TurnPart *>(GetElementById(&turn->turnParts, id)))
                    found = tp;
            }
        }
        return found;
    }
    static CoursePart *editedPart(int type = 1) { return getEditedCoursePart(type); }
    // Ids of all lessons, in array order, for comparing before and after an edit.
    static std::vector<int> lessonIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < scheduleEntityCount; ++i)
            ids.push_back(scheduleEntityArray[i].id);
        return ids;
    }

    // These point at the stored courses, not the working copy an edit creates.
    Course *course1 = nullptr;
    Course *course2 = nullptr;
};

} // namespace coursetest
