// A small year for the lesson dialog and grid tests: one programme and
// branch, two rooms, two tutors, two groups and the course "Algorithms" with
// two turn parts; the start-up panels loaded once per suite.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/editschedulehandler.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/urnik.h"
#include "panels/workspace.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "popupdepth.h"
#include "ui/filecommands.h"
#include "ui/gridediting.h"
#include "ui/langpanels.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"
#include "uifixture.h"

namespace scheduleui {

enum { ROOM_A = 1, ROOM_B = 2, TUTOR_1 = 1, TUTOR_2 = 2, GROUP_1 = 1, GROUP_2 = 2, BRANCH_1 = 10, BRANCH_2 = 11, PROGRAM_1 = 1 };

class ScheduleUiTest : public UiTest {
protected:
    static void SetUpTestSuite()
    {
        prepareUi();
        ASSERT_EQ(loadAllPanels(), 0);
    }
    // The next suite starts from its own panels: none of these is left
    // shown where a later window would take it for the main window.
    static void TearDownTestSuite() { discardAllPanels(); }

    void SetUp() override
    {
        UiTest::SetUp();
        allocDataModel();
        forgetStateOfReplacedYear();  // a new year, as a loaded document starts
        occupancyInsertMode = 0;
        scheduleSelectionFilter = {0, 1, 0, -1, -1, -1};
        SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 1);

        addProgram(0, "(none)", 3);
        addProgram(PROGRAM_1, "Informatics", 3);
        addBranch(BRANCH_1, PROGRAM_1, 1, "Software");
        addRoom(ROOM_A, "P1");
        addRoom(ROOM_B, "P2");
        addTutor(TUTOR_1, "Novak", "Ana");
        addTutor(TUTOR_2, "Kranjc", "Bor");
        addGroup(GROUP_1, "RI-1");
        addGroup(GROUP_2, "RI-2");
        addExecutionType(1, "Lectures");

        // Course "Algorithms": lectures, weeks 1..15, 2 hours a week in
        // weeks 1..10; turn of tutor 1 with parts for group 1 and group 2.
        CoursePart *p = addCoursePart("Algorithms", BRANCH_1, "1-10:2");
        p->fromWeek = 1;
        p->toWeek = 15;
        Turn *t = addTurn(p, TUTOR_1);
        tp1 = addTurnPart(t, GROUP_1);
        tp2 = addTurnPart(t, GROUP_2);
        course = p->course;

        // Course "Databases" of a second-year branch, one turn part.
        Branch &second = branchArray[branchCount++];
        second.id = BRANCH_2;
        second.program_id = PROGRAM_1;
        second.year = 2;
        setFixedText(second.name, "Data");
        CoursePart *dp = addCoursePart("Databases", BRANCH_2, "1-15:3");
        tp3 = addTurnPart(addTurn(dp, TUTOR_2), GROUP_2);
        course2 = dp->course;
    }
    void TearDown() override
    {
        EXPECT_EQ(uitest::popupDepth(), 0);
        EXPECT_EQ(uitest::loopTimeouts(), 0);
        freeDataModel();
        UiTest::TearDown();
    }

    static void addProgram(int id, const char *name, int years)
    {
        StudyProgram &p = studyProgramArray[studyProgramCount++];
        p.id = id;
        setFixedText(p.name, name);
        p.years = years;
    }
    static int addBranch(int id, int program, int year, const char *name)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = program;
        b.year = year;
        setFixedText(b.name, name);
        return id;
    }
    static void addRoom(int id, const char *name)
    {
        Room &r = roomArray[roomCount++];
        r.id = id;
        setFixedText(r.name, name);
    }
    static void addTutor(int id, const char *surname, const char *name)
    {
        Tutor &t = tutorArray[tutorCount++];
        t.id = id;
        setFixedText(t.surname, surname);
        setFixedText(t.name, name);
    }
    static void addGroup(int id, const char *name)
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        g.branch_id = BRANCH_1;
        setFixedText(g.name, name);
    }
    static void addExecutionType(int id, const char *name)
    {
        increasePropertyListCapacity(&executionTypes, 1);
        executionTypes.entries[executionTypes.count].id = id;
        executionTypes.entries[executionTypes.count].name = strdup(name);
        executionTypes.count += 1;
    }
    // A course with its part 1 needing `hours` (none when null), of the
    // branch (none when 0); then a turn of the tutor, and a part of it for
    // the group (none when 0), with the next free ids.
    static CoursePart *addCoursePart(const char *name, int branch, const char *hours)
    {
        Course *c = allocCourse(getNextCourseId());
        c->name = name;
        if (branch != 0)
            AddToIntList(&c->branches, branch);
        AddElement(&courseMap, c->id, c);
        CoursePart *p = allocCoursePart(1, c);
        AddElement(&c->courseParts, 1, p);
        if (hours != nullptr)
            parseDurStr(&p->dur_str, hours);
        return p;
    }
    static Turn *addTurn(CoursePart *part, int tutor)
    {
        Turn *t = allocTurn(getNextTurnId(), part);
        AddElement(&part->turns, t->id, t);
        AddToIntList(&t->tutors, tutor);
        return t;
    }
    static TurnPart *addTurnPart(Turn *turn, int group)
    {
        TurnPart *tp = allocTurnPart(getNextTurnPartId(), turn);
        AddElement(&turn->turnParts, tp->id, tp);
        if (group != 0)
            AddToIntList(&tp->groups, group);
        return tp;
    }
    int addLesson(const TurnPart *tp, int room, int day, int start, int duration, int from, int to)
    {
        ScheduleEntity *s = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        s->course_id = tp->turn->coursePart->course->id;
        s->turn_part_id = tp->id;
        s->room_id = room;
        s->day = day;
        s->units_in_day = start;
        s->duration = duration;
        s->fromWeek = from;
        s->toWeek = to;
        return s->id;
    }

    // The main window's menu bar.
    static int menuBar()
    {
        int bar = 0;
        GetPanelAttribute(workspacePanel, ATTR_MENU_BAR, bar);
        return bar;
    }
    static int value(int control)
    {
        int v = -1;
        EXPECT_GE(GetCtrlVal(schedulePanel, control, v), 0);
        return v;
    }
    static std::string text(int control)
    {
        std::string t;
        EXPECT_GE(GetCtrlVal(schedulePanel, control, t), 0);
        return t;
    }
    static int attribute(int control, int attr)
    {
        int v = -1;
        EXPECT_GE(GetCtrlAttribute(schedulePanel, control, attr, v), 0);
        return v;
    }
    static int rows(int table)
    {
        int n = -1;
        GetNumTableRows(schedulePanel, table, n);
        return n;
    }
    static std::string cell(int table, int column, int row)
    {
        std::string t;
        GetTableCellVal(schedulePanel, table, MakePoint(column, row), t);
        return t;
    }
    static std::vector<std::string> popupTexts()
    {
        std::vector<std::string> texts;
        for (const auto &p : uitest::popupLog())
            texts.push_back(p.title + ": " + p.text);
        return texts;
    }

    Course *course = nullptr, *course2 = nullptr;
    TurnPart *tp1 = nullptr, *tp2 = nullptr, *tp3 = nullptr;
};

// The main window over the small year, in the room view on room P1, with
// nothing modified and no lesson chosen: where the grid's commands start.
class RoomGridTest : public ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        DisplayPanel(workspacePanel);
        SetCtrlIndex(workspacePanel, WORKSPACE_RING, 0);  // the room view
        fillRoomLists();
        SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_A);
        setDocumentModified(0);
        setCurrentSchedule(nullptr);
    }
    void TearDown() override
    {
        clearCellScheduleCounts();
        ScheduleUiTest::TearDown();
    }
};

} // namespace scheduleui
