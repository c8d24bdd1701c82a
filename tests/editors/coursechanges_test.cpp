// Changes to a course part on the course screen that lessons and the hours
// plan must follow, each checked in the saved document: shortening a fully
// placed part, and turning a semester course modular and back.
#include "course_uifixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "model/durationdetail.h"
#include "model/scheduledunits.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

using namespace courseui;

namespace {

class CourseChanges : public CourseUiTest {
protected:
    // "Algorithms" as a semester course of weeks 1..15 with `plan`.
    void setPlan(int type, const char *plan, int fromWeek = 1, int toWeek = 15)
    {
        course->type = type;
        CoursePart *part = static_cast<CoursePart *>(GetElementById(&course->courseParts, 1));
        part->fromWeek = fromWeek;
        part->toWeek = toWeek;
        parseDurStr(&part->dur_str, plan);
    }
    // The stored turn parts of the course's one turn (applying the course
    // makes them anew).
    TurnPart *storedTurnPart(int index)
    {
        return static_cast<TurnPart *>(GetElementByIndex(&turnOf(course, 1, 0)->turnParts, index));
    }
    // The year saved and parsed back as the file holds it.
    static void saveAndParse(pugi::xml_document &doc)
    {
        char dir[] = "/tmp/quorel-changes-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        currentFilePath = std::string(dir) + "/year.xml";
        ASSERT_EQ(saveXmlToCurrentFile(), 0);
        ASSERT_TRUE(doc.load_file(currentFilePath.c_str()));
        std::filesystem::remove_all(dir);
    }
    static pugi::xml_node savedPart(const pugi::xml_document &doc, int courseId)
    {
        pugi::xml_node saved = doc.first_element_by_path("root/courses").find_child_by_attribute(
            "course", "id", std::to_string(courseId).c_str());
        return saved.find_child_by_attribute("course_part", "type", "1");
    }
    // The saved periods of the course's lessons, in file order.
    static std::vector<std::string> savedLessonPeriods(const pugi::xml_document &doc, int courseId)
    {
        std::vector<std::string> periods;
        for (pugi::xml_node lesson : doc.first_element_by_path("root/schedules").children("schedule"))
            if (lesson.attribute("course_id").as_int() == courseId)
                periods.push_back(lesson.attribute("period").value());
        return periods;
    }
};

}  // namespace

TEST_F(CourseChanges, AFullyPlacedPartIsShortenedThroughTheQuestionThatCutsItsLessons)
{
    struct Case {
        const char *what;
        int fromWeek, toWeek;  // chosen on the screen
        int answer;            // to "cut the lessons to the new weeks?"
        bool split;            // the first turn part placed in two lessons, weeks 1-8 and 9-15
        const char *period, *plan;
        std::vector<std::string> lessons;  // periods saved, in file order
    } cases[] = {
        {"a later first week", 5, 15, 1, false, "5-15", "5-15:2", {"5-15", "5-15"}},
        {"an earlier last week", 1, 10, 1, false, "1-10", "1-10:2", {"1-10", "1-10"}},
        {"both ends", 3, 12, 1, false, "3-12", "3-12:2", {"3-12", "3-12"}},
        // The later lesson lies wholly outside and goes.
        {"a split placement", 1, 6, 1, true, "1-6", "1-6:2", {"1-6", "1-6"}},
        {"no to the question", 5, 15, 2, false, "1-15", "1-15:2", {"1-15", "1-15"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        scheduleEntityCount = 0;
        setPlan(SEMESTER_COURSE, "1-15:2");
        // Each turn part fully placed: a 2-hour lesson in each of the 15 weeks.
        TurnPart *first = storedTurnPart(0), *second = storedTurnPart(1);
        if (c.split) {
            addLesson(first, ROOM_A, 0, 4, 4, 1, 8);
            addLesson(first, ROOM_A, 0, 4, 4, 9, 15);
        } else {
            addLesson(first, ROOM_A, 0, 4, 4, 1, 15);
        }
        addLesson(second, ROOM_A, 1, 4, 4, 1, 15);
        recountScheduledUnits();
        ASSERT_EQ(countScheduledTurnParts(turnOf(course, 1, 0)), 2);
        uitest::clearPopupLog();

        const Case *current = &c;
        editStored(course->id, [current] {
            ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_FROM, current->fromWeek - 1), 0);
            ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_TO, current->toWeek - 1), 0);
            EXPECT_TRUE(uitest::savePanelPng(coursePanel, screenshotPath("course_screen_shortened_part")));
            uitest::answerNextGeneric(current->answer);
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
            if (uitest::panelVisible(coursePanel)) {
                ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
            }
        });
        // Asked, never refused for too many hours.
        EXPECT_EQ(popupTexts(), std::vector<std::string>{ESC_ADJUST_SCHEDULES});
        pugi::xml_document doc;
        saveAndParse(doc);
        pugi::xml_node part = savedPart(doc, course->id);
        EXPECT_STREQ(part.attribute("period").value(), c.period);
        EXPECT_STREQ(part.attribute("dur_str").value(), c.plan);
        EXPECT_EQ(savedLessonPeriods(doc, course->id), c.lessons);
        // Still fully placed, with no more hours than it now requires.
        EXPECT_EQ(countScheduledTurnParts(turnOf(course, 1, 0)), 2);
        for (const TurnPart *tp : {storedTurnPart(0), storedTurnPart(1)})
            EXPECT_LE(tp->scheduledUnits, getTurnPartRequiredUnits(tp));
    }
}

TEST_F(CourseChanges, TheHoursPlanFollowsTheKindOfCourse)
{
    struct Case {
        const char *what;
        int type;             // the course's kind when the screen opens
        const char *plan;     // its plan then
        std::vector<int> kinds;  // chosen in turn on the screen (0 semester, 1 modular)
        const char *shown;    // the hours text shown after the last choice
        const char *saved;    // dur_str in the saved document
        int type_saved;
    } cases[] = {
        {"modular to semester", MODULAR_COURSE, "0-0:30", {0}, "30", "1-15:30", SEMESTER_COURSE},
        {"semester to modular", SEMESTER_COURSE, "1-15:2", {1}, "2", "0-0:2", MODULAR_COURSE},
        {"semester to modular and back", SEMESTER_COURSE, "1-15:2+1", {1, 0}, "2+1", "1-15:2+1", SEMESTER_COURSE},
        {"modular to semester and back", MODULAR_COURSE, "0-0:30", {0, 1}, "30", "0-0:30", MODULAR_COURSE},
        // A plan of several runs gives its first text, by which a modular
        // part is counted.
        {"a plan of two runs to modular", SEMESTER_COURSE, "1-5:2,6-15:4", {1}, "2", "0-0:2", MODULAR_COURSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setPlan(c.type, c.plan);
        const Case *current = &c;
        editStored(course->id, [current] {
            for (int kind : current->kinds)
                ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_TYPE, kind), 0);
            const int field = current->kinds.back() == 1 ? COURSE_HOURS : COURSE_DURATION;
            EXPECT_EQ(ctrlText(coursePanel, field), current->shown);
            EXPECT_TRUE(uitest::savePanelPng(coursePanel, screenshotPath(current->kinds.back() == 1
                                                                              ? "course_screen_now_modular"
                                                                              : "course_screen_now_semester")));
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
            if (uitest::panelVisible(coursePanel)) {
                ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
            }
        });
        pugi::xml_document doc;
        saveAndParse(doc);
        EXPECT_STREQ(savedPart(doc, course->id).attribute("dur_str").value(), c.saved);
        EXPECT_EQ(savedPart(doc, course->id).parent().attribute("type").as_int(), c.type_saved);
        // What a turn part requires follows too: the hours once, or in each week.
        const int hours = getHoursValue(c.shown);
        EXPECT_EQ(getTurnPartRequiredUnits(storedTurnPart(0)), c.type_saved == MODULAR_COURSE ? 2 * hours : 2 * 15 * hours);
    }
}

TEST_F(CourseChanges, APartWhoseTypeWasDeletedIsShownWithNoNameAndCanStillBeRemoved)
{
    // Exercises (type 2) with a lesson, then the type deleted: the part and
    // the lesson stay.
    addExecutionType(2, "Exercises");
    CoursePart *exercises = allocCoursePart(2, course);
    ASSERT_EQ(AddElement(&course->courseParts, 2, exercises), 0);
    exercises->fromWeek = 1;
    exercises->toWeek = 15;
    parseDurStr(&exercises->dur_str, "1-15:1");
    Turn *turn = allocTurn(900, exercises);
    ASSERT_EQ(AddElement(&exercises->turns, turn->id, turn), 0);
    AddToIntList(&turn->tutors, TUTOR_2);
    turn->room_id = ROOM_B;
    TurnPart *turnPart = allocTurnPart(901, turn);
    ASSERT_EQ(AddElement(&turn->turnParts, turnPart->id, turnPart), 0);
    AddToIntList(&turnPart->groups, GROUP_1);
    const int lesson = addLesson(turnPart, ROOM_B, 3, 4, 2, 1, 15);
    executionTypes.count = 1;  // only "Lectures" left
    free(executionTypes.entries[1].name);
    executionTypes.entries[1].name = nullptr;

    editStored(course->id, [lesson] {
        EXPECT_EQ(listLabels(coursePanel, COURSE_EXEC_PART), (std::vector<std::string>{"Lectures", ""}));
        int checked = 0;
        IsListItemChecked(coursePanel, COURSE_EXEC_PART, 1, checked);
        EXPECT_EQ(checked, 1);
        ASSERT_EQ(uitest::chooseItem(coursePanel, COURSE_EXEC_PART, 1), 0);
        EXPECT_EQ(cellText(coursePanel, COURSE_TABLE, 5, 1), "P2");
        EXPECT_EQ(ctrlText(coursePanel, COURSE_DURATION), "1");
        EXPECT_TRUE(uitest::savePanelPng(coursePanel, screenshotPath("course_screen_part_without_type")));
        // Removed, its item goes: no part can take that type again.
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::toggleCheck(coursePanel, COURSE_EXEC_PART, 1), 0);
        EXPECT_EQ(listLabels(coursePanel, COURSE_EXEC_PART), std::vector<std::string>{"Lectures"});
        // Closed without applying: nothing happened.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
        EXPECT_EQ(scheduleEntityArray[scheduleEntityCount - 1].id, lesson);
    });
    EXPECT_NE(GetElementById(&course->courseParts, 2), nullptr);
    pugi::xml_document doc;
    saveAndParse(doc);
    pugi::xml_node saved = savedPart(doc, course->id).parent().find_child_by_attribute("course_part", "type", "2");
    EXPECT_STREQ(saved.attribute("dur_str").value(), "1-15:1");
    EXPECT_EQ(savedLessonPeriods(doc, course->id), std::vector<std::string>{"1-15"});
}
