// F1, Help > Contents' lookup and the About box, with a stub xdg-open first
// on PATH; the manual's pages are checked for links that lead nowhere.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "panels/about.h"
#include "platform/toolbox.h"
#include "schedule_uifixture.h"
#include "stubprograms.h"
#include "support/filetext.h"
#include "ui/about.h"
#include "ui/help.h"
#include "ui/langtexts.h"
#include "ui/scheduledialog.h"

namespace fs = std::filesystem;

namespace {

// A working folder holding the manual of the given languages (index pages
// only), entered for the test's life.
class HelpFolder {
public:
    // Creates a unique temporary folder from the mkdtemp pattern, writes a minimal index page for
    // each given language at the relative path helpIndexPath returns, and then makes that folder
    // current, so the program's relative help lookups land in it.
    explicit HelpFolder(std::initializer_list<int> languages)
    {
        // The current folder is saved first so that the destructor can return to it before it
        // removes the temporary folder.
        previous_ = fs::current_path();
        char pattern[] = "/tmp/quorel-help-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            folder_ = pattern;
        for (int language : languages) {
            fs::path index = folder_ / helpIndexPath(language);
            fs::create_directories(index.parent_path());
            std::ofstream(index) << "<html></html>";
        }
        fs::current_path(folder_);
    }
    ~HelpFolder()
    {
        fs::current_path(previous_);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // This is the full path of a language's index page, the argument xdg-open is expected to
    // receive.
    std::string index(int language) const { return (folder_ / helpIndexPath(language)).string(); }

private:
    fs::path previous_, folder_;
};

using Calls = std::vector<std::vector<std::string>>;

class Help : public scheduleui::ScheduleUiTest {
protected:
    void TearDown() override
    {
        // One test sets the interface language to 1; resetting it to 2 here keeps the next test
        // from starting in that language.
        uiLanguage = 2;
        ScheduleUiTest::TearDown();
    }
    // F1 pressed on the lesson dialog while it runs; then it is closed.
    void pressF1OnTheLessonDialog()
    {
        openScheduleEntityForNew(0, 0, scheduleui::ROOM_B, 2, 8, 2);
        // The callback runs once the dialog is shown: it presses F1 inside the running dialog,
        // then commits SCHEDULE_QUIT so that runScheduleDialog returns.
        whenShown([] {
            EXPECT_EQ(uitest::pressKey(schedulePanel, 0, KEY_F1), 0);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        runScheduleDialog();
    }
    // Each run of a stub program is recorded, and waitForCalls returns the argument lists in
    // order.
    StubPrograms stubs;
};

// Panel files and the F1 callback each names for its first panel.
const std::pair<const char *, const char *> F1_PANELS[] = {
    {"course_screen", "CourseScreenCallback"},    {"det_dur_screen", "DetDurScreenCallback"},
    {"dodaj_izvajalec", "DodajIzvajalecCallback"}, {"dodaj_skupina", "DodajSkupinaCallback"},
    {"dodaj_smer", "DodajSmerCallback"},          {"dodaj_student", "DodajStudentCallback"},
    {"edit_stud", "EditStudCallback"},            {"exec_type", "ExecTypeCallback"},
    {"gen_skup", "GenSkupCallback"},              {"group_sel", "GroupSelectorCallback"},
    {"izberi_izvajalec", "IzberiIzvajalecCallback"},
    {"izberi_predmet", "IzberiPredmetCallback"},  {"izberi_program", "IzberiProgramCallback"},
    {"izberi_prostor", "IzberiProstorCallback"},  {"izvajalec", "IzvajalecCallback"},
    {"misc_screen", "MiscScreenCallback"},        {"not_allocated_screen", "NotAllocatedScreenCallback"},
    {"obv_skup", "ObvSkupCallback"},              {"obveznosti", "ObveznostiCallback"},
    {"opt_settings", "OptSettingsCallback"},      {"programs", "ProgramsCallback"},
    {"prostor", "ProstorCallback"},               {"room_view", "RoomViewCallback"},
    {"roomprops", "RoomPropsCallback"},           {"sel_turn", "SelTurnCallback"},
    {"settingspanel", "SettingsPanelCallback"},   {"skupina_zas", "SkupinaZasCallback"},
    {"skupine", "HSkupineCallback"},              {"smeri", "SmeriCallback"},
    {"time_labels", "HTimeLabelsCallback"},       {"to_schedule", "ToSchCallback"},
    {"tutor_view", "TutorViewCallback"},          {"urnik", "UrnikCallback"},
    {"week_screen", "WeekScreenCallback"},        {"zasedenost", "ZasedenostCallback"},
};

}  // namespace

TEST_F(Help, F1OnTheLessonDialogOpensTheManualOfTheInterfaceLanguage)
{
    // Only language 2's index exists, so one F1 press must start xdg-open exactly once, with that
    // page.
    HelpFolder help({2});
    stubs.add("xdg-open");
    pressF1OnTheLessonDialog();
    EXPECT_EQ(stubs.waitForCalls(1), (Calls{{"xdg-open", help.index(2)}}));
}

TEST_F(Help, OnlyTheMenusContentsFallsBackToEnglish)
{
    HelpFolder help({2});
    stubs.add("xdg-open");
    // Language 1 has no manual here, so F1 starts nothing, while Help > Contents still opens
    // language 2's page.
    uiLanguage = 1;
    pressF1OnTheLessonDialog();
    EXPECT_TRUE(stubs.waitForCalls(0).empty());
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_HELP_CONTENT), 0);
    EXPECT_EQ(stubs.waitForCalls(1), (Calls{{"xdg-open", help.index(2)}}));
}

TEST_F(Help, WithoutAManualNothingIsStartedAndThePlannerIsToldWhereItBelongs)
{
    // No index exists at all, so F1 and openHelpContents(2) each start nothing and each shows the
    // same error naming the folder under the current directory; that makes two messages.
    HelpFolder none({});
    stubs.add("xdg-open");
    pressF1OnTheLessonDialog();
    EXPECT_EQ(openHelpContents(2), -1);
    EXPECT_TRUE(stubs.waitForCalls(0).empty());
    const std::string folder = fs::current_path().string() + "/Help/TulvoDuzudoderHelp_lng2";
    auto messages = StubPrograms::waitForMessages(2);
    ASSERT_EQ(messages.size(), 2u);  // F1, then Help > Contents
    for (const uitest::PopupRecord &message : messages) {
        EXPECT_EQ(message.title, ERROR_TITLE);
        EXPECT_EQ(message.text, "The manual was not found.\nIts pages belong in the folder\n" + folder);
    }
}

// A desktop without a browser set up: xdg-open starts but fails, or is not
// there at all. Either way the planner learns which file is the manual.
TEST_F(Help, AViewerThatFailsOrIsMissingIsToldWithTheManualsFile)
{
    HelpFolder help({2});
    // The stub ends with status 3, and the message must quote that status.
    stubs.add("xdg-open", "exit 3");
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_HELP_CONTENT), 0);
    EXPECT_EQ(stubs.waitForCalls(1).size(), 1u);
    auto messages = StubPrograms::waitForMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, ERROR_TITLE);
    EXPECT_EQ(messages[0].text, "The manual could not be shown: the desktop has no program to show web pages, or it "
                                "failed (xdg-open ended with status 3).\nOpen this file in a web browser:\n" +
                                    help.index(2));

    // Second half: with PATH pointing nowhere, xdg-open cannot be started at all, which gives a
    // different message. EXPECT is used rather than ASSERT, so a wrong result cannot skip
    // restoring PATH, and later tests still find the stubs.
    uitest::clearPopupLog();
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(openHelpContents(2), -1);
    setenv("PATH", path.c_str(), 1);
    messages = StubPrograms::waitForMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The manual could not be shown: xdg-open (from xdg-utils) could not be started.\n"
                                "Open this file in a web browser:\n" +
                                    help.index(2));
}

TEST_F(Help, EveryPanelFileThatExistsNamesItsF1CallbackAndF1OpensTheManual)
{
    const fs::path run = fs::current_path();
    HelpFolder help({2});
    // Links from the run folder's panels, lng and resources folders into the fresh help folder let
    // the panel files and the files they use be found by relative paths.
    fs::create_directory_symlink(run / "panels", "panels");
    fs::create_directory_symlink(run / "lng", "lng");
    fs::create_directory_symlink(run / "resources", "resources");
    stubs.add("xdg-open");
    fs::create_directories(QUOREL_RUNDIR "/screenshots");
    std::size_t found = 0;
    for (auto [file, callback] : F1_PANELS) {
        fs::path path = fs::path("panels") / (std::string(file) + ".uir");
        if (!fs::exists(path))
            continue;  // not built yet: it names its callback when it is
        SCOPED_TRACE(file);
        found++;
        std::smatch panelTag;
        std::string text = fileText(path);
        // The tag of the panel with id="1" is the first panel's tag, and its callback attribute
        // must name the F1 callback listed for that file.
        ASSERT_TRUE(std::regex_search(text, panelTag, std::regex("<panel [^>]*id=\"1\"[^>]*>")));
        EXPECT_NE(panelTag.str().find(std::string("callback=\"") + callback + "\""), std::string::npos);
        // Panel 1 of each file is loaded, shown, saved as a screenshot, and given F1; each press
        // should add one xdg-open call.
        int panel = LoadPanel(0, path.filename().string(), 1);
        ASSERT_GT(panel, 0);
        DisplayPanel(panel);
        EXPECT_TRUE(uitest::savePanelPng(panel, std::string(QUOREL_RUNDIR "/screenshots/f1_panel_") + file + ".png"));
        EXPECT_EQ(uitest::pressKey(panel, 0, KEY_F1), 0);
        DiscardPanel(panel);
    }
    EXPECT_GT(found, 0u);
    // The calls are collected only after the loop: found counts the panel files that exist, so
    // there must be exactly that many calls, each with language 2's index.
    Calls calls = stubs.waitForCalls(found);
    EXPECT_EQ(calls.size(), found);
    for (const auto &call : calls)
        EXPECT_EQ(call, (std::vector<std::string>{"xdg-open", help.index(2)}));
}

TEST_F(Help, AboutShowsTheVersionItsLinkOpensTheWebPageAndCloseDiscardsIt)
{
    stubs.add("xdg-open");
    int live = uitest::livePanelCount();
    const int bar = menuBar();
    // The box is opened twice, to show that closing discards it and a second opening builds it
    // again. Each opening adds one live panel and one popup level, and closing returns both counts
    // and sets aboutPanel back to 0.
    for (int opening = 0; opening < 2; opening++) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(uitest::chooseMenuItem(bar, MENUBAR_HELP_ABOUT), 0);
        ASSERT_GT(aboutPanel, 0);
        EXPECT_EQ(uitest::livePanelCount(), live + 1);
        EXPECT_EQ(uitest::popupDepth(), 1);
        std::string name, version, rights, link;
        GetCtrlVal(aboutPanel, ABOUT_TEXTMSG_1, name);
        GetCtrlVal(aboutPanel, ABOUT_TEXTMSG_2, version);
        GetCtrlVal(aboutPanel, ABOUT_TEXTMSG_3, rights);
        GetCtrlVal(aboutPanel, ABOUT_TEXTMSG_4, link);
        EXPECT_EQ(name, "Tulvo Duzudoder");
        EXPECT_EQ(version, ABO_VERSION_TEXT + " 3.0.1");
        EXPECT_EQ(rights, ABO_RIGHTS_RESERVED);
        EXPECT_EQ(link, webPageAddress());
        // Only the first opening saves a screenshot and clicks the link, which must start xdg-open
        // with the web page address.
        if (opening == 0) {
            fs::create_directories("screenshots");
            EXPECT_TRUE(uitest::savePanelPng(aboutPanel, screenshotPath("about_box")));
            EXPECT_EQ(uitest::clickControl(aboutPanel, ABOUT_TEXTMSG_4), 0);
            EXPECT_EQ(stubs.waitForCalls(1), (Calls{{"xdg-open", webPageAddress()}}));
        }
        EXPECT_EQ(uitest::commit(aboutPanel, ABOUT_CLOSE), 0);
        EXPECT_EQ(aboutPanel, 0);
        EXPECT_EQ(uitest::popupDepth(), 0);
        EXPECT_EQ(uitest::livePanelCount(), live);
    }
}

TEST(WebPage, OnlyWebAddressesReachTheBrowser)
{
    StubPrograms stubs;
    stubs.add("xdg-open");
    // Only the http and https addresses return 0; a file address, a plain path, an option-like
    // string and the empty string return -1.
    struct Case {
        const char *address;
        int result;
    } cases[] = {
        {"https://quorel.org/", 0},
        {"http://example.org/a?b=c", 0},
        {"file:///etc/passwd", -1},
        {"/usr/bin/xterm", -1},
        {"--help", -1},
        {"", -1},
    };
    std::size_t started = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(InetLaunchDefaultWebBrowser(c.address), c.result);
        // started counts the cases that returned 0, so the stub must have been called exactly that
        // many times.
        started += c.result == 0;
    }
    EXPECT_EQ(stubs.waitForCalls(started).size(), started);
}

TEST(HelpPages, EveryLinkAndPictureOfTheManualLeadsToAFile)
{
    const fs::path help = fs::path(QUOREL_SOURCE_DIR) / "Help";
    // The index page of the fallback language must exist in the source Help folder; its relative
    // path is used minus its first five characters, joined to that folder.
    ASSERT_TRUE(fs::exists(help / helpIndexPath(HELP_FALLBACK_LANGUAGE).substr(5))) << "no English index page";
    const std::regex reference("(?:href|src)=\"([^\"]*)\"");
    std::set<fs::path> used;
    std::size_t pages = 0;
    for (const auto &entry : fs::recursive_directory_iterator(help)) {
        if (entry.path().extension() != ".html")
            continue;
        pages++;
        std::string text = fileText(entry.path());
        // Every href and src value of each page is checked: web addresses are skipped, any #
        // fragment is cut off, and the rest is resolved against the page's own folder and must be
        // an existing regular file.
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            std::string target = (*it)[1];
            SCOPED_TRACE(entry.path().filename().string() + ": " + target);
            if (target.rfind("https://", 0) == 0 || target.rfind("http://", 0) == 0)
                continue;
            std::string file = target.substr(0, target.find('#'));
            // A target that is empty once its fragment is cut off stops the test, because it names
            // no file to resolve.
            ASSERT_FALSE(file.empty());
            // weakly_canonical removes dot segments, so a picture reached from pages in different
            // folders is stored once and matches the canonical paths of the images listing.
            fs::path resolved = fs::weakly_canonical(entry.path().parent_path() / file);
            EXPECT_TRUE(fs::is_regular_file(resolved));
            used.insert(resolved);
        }
    }
    // More than one page must have been read, so an empty or wrong Help folder cannot pass the
    // checks by having nothing to check.
    EXPECT_GT(pages, 1u);
    // A picture no page shows is a sign of a page that lost it.
    for (const auto &entry : fs::directory_iterator(help / "images"))
        EXPECT_TRUE(used.count(fs::weakly_canonical(entry.path()))) << entry.path() << " is shown nowhere";
}
