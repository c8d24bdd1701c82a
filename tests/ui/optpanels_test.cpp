// The optimiser as the planner runs it: the optimise button's warning, the
// settings panel, the progress panel with its abort question, and what the
// run leaves behind (lessons, the document's saved state, the finished
// message). The year is tiny (one room, tutor and group, one "2+2" course in
// weeks 1 to 15, one unlocked lesson on Friday) so a run takes moments; its
// two lessons are forced by the rules whatever the seed.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/optitems.h"
#include "engine/optrandom.h"
#include "mainwinfixture.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "platform/msgformat.h"
#include "platform/paneldef.h"
#include "panels/opt_progress.h"
#include "panels/opt_settings.h"
#include "ui/langtexts.h"
#include "ui/optpanels.h"
#include "uifixture.h"

// Last: Qt defines `slots`, a name the optimiser's headers use.
#include <QTimer>

namespace {

class OptimizerUi : public MainWindowTest {
protected:
    void prepareFiles() override {
        std::filesystem::copy_file(QUOREL_SOURCE_DIR "/tests/ui/opt_tiny_year.xml", path("samples/sample_uni.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        setOptimizerRandomSource(&random);
        timeoutsBefore = uitest::loopTimeouts();
    }
    void TearDown() override {
        setOptimizerRandomSource(nullptr);
        EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
        MainWindowTest::TearDown();
    }

    // Presses the optimise button, agrees to the warning and, inside the
    // settings panel's loop, does `inSettings`.
    void openSettings(std::function<void()> inSettings) {
        uitest::answerNextGeneric(1);
        uitest::post(std::move(inSettings));
        ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
    }

    // Starts the run from the settings panel (after `beforeStart` there);
    // `duringRun` is called at every event processing of the run while the
    // progress panel is up.
    void startRun(std::function<void()> duringRun, std::function<void()> beforeStart = {}) {
        openSettings([this, duringRun, beforeStart] {
            ASSERT_GT(optSettingsPanel, 0);
            if (beforeStart) beforeStart();
            QTimer watcher;
            watcher.setInterval(0);
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                if (optProgressPanel <= 0) return;
                progressSeen = true;
                int lines = 0;
                GetNumTextBoxLines(optProgressPanel, OPT_PRGRSS_TEXTBOX, lines);
                if (lines > mostLines) mostLines = lines;
                GetCtrlVal(optProgressPanel, OPT_PRGRSS_PROGRESSBAR, lastPercent);
                if (duringRun) duringRun();
            });
            watcher.start();
            ASSERT_EQ(uitest::commit(optSettingsPanel, OPT_STNGS_START), 0);
        });
    }

    const uitest::PopupRecord *lastPopup() const {
        const auto &log = uitest::popupLog();
        return log.empty() ? nullptr : &log.back();
    }

    void expectOnlyTheFridayLesson() const {
        ASSERT_EQ(scheduleEntityCount, 1);
        EXPECT_EQ(scheduleEntityArray[0].day, 4);
        EXPECT_EQ(scheduleEntityArray[0].units_in_day, 20);
    }

    OptSeededRandom random{11};
    int timeoutsBefore = 0;
    bool progressSeen = false;
    int mostLines = 0;
    double lastPercent = -1;
};

} // namespace

// Unlocked lessons whose turn part is gone would be removed for good: the
// warning counts them before anything happens.
TEST_F(OptimizerUi, TheWarningCountsLessonsWhoseTurnPartIsGone) {
    ScheduleEntity orphan = scheduleEntityArray[0];
    orphan.id = 99;
    orphan.turn_part_id = 999;
    orphan.locked = 0;
    scheduleEntityArray[scheduleEntityCount++] = orphan;
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text,
              formatMessage(OPT_LESSONS_WILL_BE_REMOVED, 1, "Organic chemistry") + "\n" + OPT_PREDICTION_NOTE + "\n\n" +
                  MAIN_UNLOCKED_PROCESSES_LOST);
    EXPECT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(optSettingsPanel, 0);
}

// The course switched to modular keeps its unlocked Friday lesson, and a
// lesson names a turn part that is gone: the run removes both and places
// nothing in their stead. The question before it and the finished message
// say so, with the same count.
TEST_F(OptimizerUi, ModularCourseAndOrphanLessonAreCountedBeforeAndAfterTheRun) {
    getCourseById(1)->type = MODULAR_COURSE;
    ScheduleEntity orphan = scheduleEntityArray[0];
    orphan.id = 99;
    orphan.turn_part_id = 999;
    orphan.day = 2;
    scheduleEntityArray[scheduleEntityCount++] = orphan;
    startRun({});
    const auto &log = uitest::popupLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].title, WARNING_TITLE);
    EXPECT_EQ(log[0].text,
              "2 lessons that are not locked will be removed and not placed again (a modular course, a turn part "
              "that is gone, or no hours in their weeks), lessons of: Organic chemistry\n" + OPT_PREDICTION_NOTE +
                  "\n\n"
                  "The optimisation removes every lesson that is not locked and places the lessons the hours plans ask "
                  "for anew.\nContinue?");
    EXPECT_EQ(log[1].title, MESSAGE_TITLE);
    EXPECT_EQ(log[1].text,
              "The optimisation has finished.\nGap hours of groups: 0\nGap hours of tutors: 0\n\n"
              "2 lessons that were not locked were removed and not placed again, lessons of: Organic chemistry\n\n"
              "Lessons the hours plans ask for, counted week by week, that have no place after the run: 2 (hours: 4, turn parts: 1).\n"
              "Analysis > Lessons not placed lists them.");
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(saveDimmed(), 0);
}

TEST_F(OptimizerUi, WarningRefusedOrSettingsClosedLeaveEverythingAsItWas) {
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].title, WARNING_TITLE);
    EXPECT_EQ(uitest::popupLog()[0].text, MAIN_UNLOCKED_PROCESSES_LOST);
    EXPECT_EQ(optSettingsPanel, 0);

    const int panelsBefore = uitest::livePanelCount();
    deviationPercent = 20;
    openSettings([] {
        ASSERT_GT(optSettingsPanel, 0);
        EXPECT_TRUE(uitest::panelVisible(optSettingsPanel));
        int deviation = -1;
        GetCtrlVal(optSettingsPanel, OPT_STNGS_DEVIATION, deviation);
        EXPECT_EQ(deviation, 20);
        EXPECT_TRUE(uitest::savePanelPng(optSettingsPanel, mainWindowScreenshot("opt_settings")));
        // A changed value that is not started is not taken (Enter would
        // press Start).
        EXPECT_EQ(uitest::typeText(optSettingsPanel, OPT_STNGS_DEVIATION, "35", false), 0);
        EXPECT_EQ(uitest::commit(optSettingsPanel, OPT_STNGS_CLOSE), 0);
    });
    EXPECT_EQ(optSettingsPanel, 0);
    EXPECT_EQ(uitest::livePanelCount(), panelsBefore);
    EXPECT_EQ(deviationPercent, 20);
    expectOnlyTheFridayLesson();
    EXPECT_EQ(saveDimmed(), 1);
    EXPECT_EQ(uitest::popupLog().size(), 2u); // the two warnings only
}

TEST_F(OptimizerUi, CompletedRunReplacesTheLessonsAndReportsTheGaps) {
    const int panelsBefore = uitest::livePanelCount();
    bool shot = false;
    startRun(
        [&] {
            EXPECT_TRUE(uitest::waitCursorOn());
            EXPECT_EQ(optSettingsPanel, 0); // gone before the run began
            if (!shot && mostLines >= 20) {
                shot = true;
                EXPECT_TRUE(uitest::savePanelPng(optProgressPanel, mainWindowScreenshot("opt_progress")));
            }
        },
        [] { EXPECT_EQ(uitest::typeText(optSettingsPanel, OPT_STNGS_DEVIATION, "35", false), 0); });
    EXPECT_TRUE(shot);
    EXPECT_EQ(deviationPercent, 35);
    EXPECT_TRUE(progressSeen);
    // 60 iterations in the first week and 10 in each of weeks 2 to 15: the
    // box never holds more than 51 lines, and is full by the end.
    EXPECT_EQ(mostLines, 51);
    EXPECT_NEAR(lastPercent, 100.0, 1e-9);

    EXPECT_EQ(optProgressPanel, 0);
    EXPECT_EQ(optSettingsPanel, 0);
    EXPECT_EQ(uitest::livePanelCount(), panelsBefore);
    EXPECT_FALSE(uitest::waitCursorOn());
    EXPECT_EQ(uitest::popupDepth(), 0);

    // The forced lessons: Monday and Tuesday at 08:00, two hours, weeks 1-15;
    // the unlocked Friday lesson is gone.
    ASSERT_EQ(scheduleEntityCount, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(scheduleEntityArray[i].day, i);
        EXPECT_EQ(scheduleEntityArray[i].units_in_day, 2);
        EXPECT_EQ(scheduleEntityArray[i].duration, 4);
        EXPECT_EQ(scheduleEntityArray[i].fromWeek, 1);
        EXPECT_EQ(scheduleEntityArray[i].toWeek, 15);
    }
    EXPECT_EQ(saveDimmed(), 0);
    const uitest::PopupRecord *finished = lastPopup();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->title, MESSAGE_TITLE);
    EXPECT_EQ(finished->text, "The optimisation has finished.\nGap hours of groups: 0\nGap hours of tutors: 0\n\n" +
                                  OPT_ALL_LESSONS_PLACED);

    // The next opening shows a fresh panel at 20 again.
    openSettings([] {
        int deviation = -1;
        GetCtrlVal(optSettingsPanel, OPT_STNGS_DEVIATION, deviation);
        EXPECT_EQ(deviation, 20);
        uitest::commit(optSettingsPanel, OPT_STNGS_CLOSE);
    });
}

namespace {

// The abort button pressed once the second week is done (so the stop falls
// in week 3), its question answered with `answer` (1 continue, 2 stop).
class OptimizerAbort : public OptimizerUi {
protected:
    void runAndAbort(int answer) {
        uitest::clearPopupLog();
        bool asked = false;
        startRun([&] {
            // The bar shows tenths: 1.9 after week 1, 3.8 after week 2.
            if (asked || lastPercent < 3.0) return;
            asked = true;
            uitest::answerNextGeneric(answer);
            EXPECT_EQ(uitest::commit(optProgressPanel, OPT_PRGRSS_ABORT), 0);
        });
        ASSERT_TRUE(asked);
        EXPECT_EQ(optAbortRequested, answer == 2 ? 1 : 0);

        const auto &log = uitest::popupLog();
        ASSERT_EQ(log.size(), 3u); // warning, abort question, closing message
        EXPECT_EQ(log[1].title, OPT_CANCEL_TITLE);
        EXPECT_EQ(log[1].text, OPT_CANCEL_TEXT);
        EXPECT_EQ(buttonsShown(log[1]), (std::vector<std::string>{OPT_CONTINUE, OPT_CANCEL}));
        // A finished run reports its gap hours; a stopped one says it was
        // stopped and that the lessons are as they were. Both mark the
        // document modified.
        EXPECT_EQ(log[2].title, MESSAGE_TITLE);
        if (answer == 2)
            EXPECT_EQ(log[2].text, "The optimisation was stopped.\nThe lessons are as they were before it started.");
        else
            EXPECT_EQ(log[2].text, "The optimisation has finished.\nGap hours of groups: 0\nGap hours of tutors: 0\n\n" +
                                       OPT_ALL_LESSONS_PLACED);
        EXPECT_EQ(saveDimmed(), 0);
        EXPECT_EQ(optProgressPanel, 0);
        EXPECT_FALSE(uitest::waitCursorOn());
    }
};

} // namespace

TEST_F(OptimizerAbort, ContinueLetsTheRunFinish) {
    runAndAbort(1);
    EXPECT_NEAR(lastPercent, 100.0, 1e-9);
    EXPECT_EQ(scheduleEntityCount, 2);
}

TEST_F(OptimizerAbort, StopInWeek3KeepsTheStoredLessons) {
    runAndAbort(2);
    EXPECT_LT(lastPercent, 7.0); // 5.8 after week 3, 7.7 after week 4
    expectOnlyTheFridayLesson();
}

// Results that would not fit the lesson array: the run stops, the stored
// lessons stay, and the planner is told why instead of the finished message.
TEST_F(OptimizerUi, ResultsBeyondTheLessonArrayKeepTheStoredLessons) {
    // Locked one-week lessons of a course that is gone never merge; with the
    // course's own two lessons the results overflow.
    while (scheduleEntityCount < SCHEDULE_CAPACITY) {
        const int i = scheduleEntityCount;
        ScheduleEntity *l = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        ASSERT_NE(l, nullptr);
        l->course_id = 100000 + i;
        l->turn_part_id = 100000 + i;
        l->room_id = 1;
        l->day = i % 5;
        l->units_in_day = 14 + (i / 52) % 14;
        l->duration = 1;
        l->fromWeek = l->toWeek = 1 + i % 52;
        l->locked = 1;
    }
    auto placements = [] {
        std::vector<std::array<int, 7>> out;
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &l = scheduleEntityArray[i];
            out.push_back({l.course_id, l.room_id, l.day, l.units_in_day, l.duration, l.fromWeek, l.toWeek});
        }
        return out;
    };
    const auto before = placements();
    uitest::clearPopupLog();
    startRun({});
    EXPECT_TRUE(placements() == before); // the unlocked Friday lesson too
    EXPECT_EQ(optProgressPanel, 0);
    EXPECT_FALSE(uitest::waitCursorOn());
    const uitest::PopupRecord *message = lastPopup();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->title, ERROR_TITLE);
    EXPECT_EQ(message->text, OPT_TOO_MANY_LESSONS);
    EXPECT_EQ(uitest::popupLog().size(), 2u); // the warning and this message
}

// The text box of the progress panel keeps the last 51 lines.
class OptProgressBox : public UiTest {};

TEST_F(OptProgressBox, KeepsTheLast51LinesAndTheBar) {
    ASSERT_EQ(showOptProgress(), 0);
    ASSERT_GT(optProgressPanel, 0);
    EXPECT_EQ(uitest::popupDepth(), 1);
    for (int k = 1; k <= 60; k++) addOptProgressLine(k, 100 + k, k / 2, k / 3);
    int lines = 0;
    GetNumTextBoxLines(optProgressPanel, OPT_PRGRSS_TEXTBOX, lines);
    EXPECT_EQ(lines, 51);
    std::string text;
    GetCtrlVal(optProgressPanel, OPT_PRGRSS_TEXTBOX, text);
    EXPECT_EQ(text.substr(0, text.find('\n')), "10, 110, 5, 3");
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "60, 160, 30, 20");

    setOptProgress(26 * 1.9230769230769231);
    double percent = 0;
    GetCtrlVal(optProgressPanel, OPT_PRGRSS_PROGRESSBAR, percent);
    EXPECT_DOUBLE_EQ(percent, 50.0);

    closeOptProgress();
    EXPECT_EQ(optProgressPanel, 0);
    EXPECT_EQ(uitest::popupDepth(), 0);

    // A new run starts with an empty box and no line break in front.
    ASSERT_EQ(showOptProgress(), 0);
    addOptProgressLine(1, 2, 3, 4);
    GetCtrlVal(optProgressPanel, OPT_PRGRSS_TEXTBOX, text);
    EXPECT_EQ(text, "1, 2, 3, 4");
    closeOptProgress();
}

// Both panel files read, and their English label files name every text they
// show and nothing else.
TEST(OptimizerPanelFiles, EnglishLabelsAreComplete) {
    for (const char *name : {"opt_settings", "opt_progress"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto file = paneldef::readPanelFile(std::string("panels/") + name + ".uir", error);
        ASSERT_TRUE(file) << error;
        paneldef::LabelFile labels;
        ASSERT_EQ(paneldef::readLabelFile(std::string("lng/") + name + "_lng2.lwl", labels, error), 0) << error;
        EXPECT_TRUE(paneldef::unknownLabelKeys(*file, labels).empty());
        for (const auto &panel : file->panels) {
            EXPECT_TRUE(labels.texts.count(panel->constName)) << panel->constName;
            for (const auto &control : panel->controls) {
                if (!control->label.empty()) {
                    EXPECT_TRUE(labels.texts.count(control->fullName)) << control->fullName;
                }
            }
        }
    }
}
