// The optimiser's finished message counts every lesson the hours plans ask
// for that has no place once the run is done, whatever kept it out: the
// count is checked against one made here from the year as saved and opened
// again.
#include <string>
#include <vector>

#include "engine/optrandom.h"
#include "support/unplacedcount.h"
#include "mainwinfixture.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "panels/opt_settings.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/optpanels.h"

namespace {

class OptimizerUnplaced : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setOptimizerRandomSource(&random);
    }
    void TearDown() override
    {
        setOptimizerRandomSource(nullptr);
        MainWindowTest::TearDown();
    }
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }

    // The optimise button, Yes to its warning, Start in the settings.
    std::string runToTheEnd()
    {
        uitest::clearPopupLog();
        uitest::answerNextGeneric(1);
        uitest::post([] {
            ASSERT_GT(optSettingsPanel, 0);
            EXPECT_EQ(uitest::commit(optSettingsPanel, OPT_STNGS_START), 0);
        });
        EXPECT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
        const auto &log = uitest::popupLog();
        EXPECT_FALSE(log.empty());
        return log.empty() ? std::string() : log.back().text;
    }

    OptSeededRandom random{7};
};

}  // namespace

TEST_F(OptimizerUnplaced, TheFinishedMessageCountsWhatHasNoPlaceInTheSavedYear)
{
    struct Case {
        const char *what;
        int from, to;          // the optimiser's hours, primary and secondary alike; -1 the defaults
        bool modular;          // the first course made modular: its unlocked lessons are removed
        bool expectUnplaced;   // the case is meant to leave lessons out
    } cases[] = {
        {"the sample with the default hours", -1, -1, false, false},
        {"the sample with the hours at units 2-4", 2, 4, false, true},
        {"units 2-4 and a modular course", 2, 4, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uitest::answerNextGeneric(1);  // a changed year from the case before: discard it
        uitest::answerNextFile("samples/sample_uni.xml");
        choose(MENUBAR_FILE_LOAD);
        uitest::clearPendingAnswers();
        optIterations = 2;  // a short run: what counts here is what is left out
        if (c.from >= 0) {
            primaryFromUnit = secondaryFromUnit = c.from;
            primaryToUnit = secondaryToUnit = c.to;
        }
        if (c.modular) {
            Course *first = static_cast<Course *>(GetElementByIndex(&courseMap, 0));
            ASSERT_NE(first, nullptr);
            first->type = MODULAR_COURSE;
        }

        const std::string finished = runToTheEnd();

        const std::string saved = path("after_" + std::to_string(&c - cases) + ".xml");
        uitest::answerNextFile(saved);
        choose(MENUBAR_FILE_SAVEAS);
        uitest::answerNextFile(saved);
        choose(MENUBAR_FILE_LOAD);
        ASSERT_EQ(currentFilePath, saved);
        const UnplacedCount counted = countUnplacedFromTheYear();
        if (c.expectUnplaced)
            EXPECT_GT(counted.lessons, 0);
        const std::string line =
            counted.lessons > 0
                ? formatMessage(OPT_LESSONS_NOT_PLACED, counted.lessons, counted.hours, counted.turnParts)
                : OPT_ALL_LESSONS_PLACED;
        EXPECT_NE(finished.find("\n\n" + line), std::string::npos) << finished << "\nexpected: " << line;
    }
}
