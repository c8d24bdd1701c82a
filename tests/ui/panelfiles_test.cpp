// The shipped panel files and their English label files: every file the
// program loads is there, reads, is labelled completely in English, and is
// laid out without controls on top of each other.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paneldef.h"

using namespace paneldef;

namespace {

// One file for both tests to walk. The label test only reads the file and checks its panel 1 when
// labelled is false, as for sporocilo.uir and splash.uir.
struct PanelFileCase {
    const char *file;
    bool labelled; // loaded with its label file
};

// Both tests cover exactly the files listed here. Paths are relative to the working directory: the
// panel file under panels/, its label file under lng/.
const PanelFileCase panelFiles[] = {
    {"workspace.uir", true},       {"izvajalec.uir", true},        {"prostor.uir", true},
    {"izberi_izvajalec.uir", true}, {"izberi_predmet.uir", true},  {"izberi_prostor.uir", true},
    {"skupine.uir", true},         {"urnik.uir", true},            {"gen_skup.uir", true},
    {"zasedenost.uir", true},      {"dodaj_student.uir", true},    {"izberi_program.uir", true},
    {"printhelp.uir", true},       {"printhelpwsat.uir", true},    {"dodaj_izvajalec.uir", true},
    {"dodaj_smer.uir", true},      {"to_schedule.uir", true},      {"group_details.uir", true},
    {"simplecoursesel.uir", true}, {"course_screen.uir", true},    {"smeri.uir", true},
    {"room_selector.uir", true},   {"sporocilo.uir", false},       {"splash.uir", false},
    {"edit_stud.uir", true},       {"student_courses.uir", true},
    {"programs.uir", true},        {"roomprops.uir", true},        {"exec_type.uir", true},
    {"settingspanel.uir", true},
    {"week_screen.uir", true},     {"tutor_view.uir", true},       {"room_view.uir", true},
    {"obveznosti.uir", true},      {"obv_skup.uir", true},         {"group_sel.uir", true},
};

// Drops the last four characters, the ".uir", and appends the language-2 suffix: "urnik.uir"
// becomes "lng/urnik_lng2.lwl".
std::string labelFileOf(const std::string &file) { return "lng/" + file.substr(0, file.size() - 4) + "_lng2.lwl"; }

// Depth-first, each entry before its children, so the pairs follow the menu's order.
void menuTexts(const std::vector<MenuEntryDef> &entries, std::vector<std::pair<std::string, std::string>> &out) {
    for (const MenuEntryDef &e : entries) {
        // A separator has no text, and the children under it are skipped too.
        if (e.type == MenuEntryDef::Separator) continue;
        out.emplace_back(e.fullName, e.label);
        menuTexts(e.children, out);
    }
}

// Every (label-file key, text) a panel file shows.
std::vector<std::pair<std::string, std::string>> textsOf(const PanelFile &file) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto &panel : file.panels) {
        // A panel's title is keyed by its constant name and is recorded even when empty, so every
        // panel needs a non-empty title entry in the label file.
        out.emplace_back(panel->constName, panel->title);
        for (const auto &c : panel->controls) {
            // A control without a label adds no key for itself, but its items and columns still
            // add theirs.
            if (!c->label.empty()) out.emplace_back(c->fullName, c->label);
            // Item keys count from zero: the first item of a ring is "<fullName>.item0".
            for (std::size_t i = 0; i < c->items.size(); i++)
                out.emplace_back(c->fullName + ".item" + std::to_string(i), c->items[i].label);
            // Column keys count from one, the first being ".col1", and columns without a label are
            // left out.
            for (std::size_t i = 0; i < c->columns.size(); i++)
                if (!c->columns[i].label.empty())
                    out.emplace_back(c->fullName + ".col" + std::to_string(i + 1), c->columns[i].label);
        }
    }
    for (const MenuBarDef &bar : file.menuBars) menuTexts(bar.menus, out);
    return out;
}

// Right and bottom lie one past the last pixel.
struct Box {
    int left, top, right, bottom;
    // The comparisons are strict, so boxes that only share an edge do not meet: {0,0,10,10} and
    // {10,0,20,10} fail at 10 < 10.
    bool meets(const Box &o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

} // namespace

TEST(PanelFiles, EveryPanelFileReadsAndItsEnglishLabelsAreComplete) {
    for (const PanelFileCase &c : panelFiles) {
        // Every failure inside this pass of the loop names the file.
        SCOPED_TRACE(c.file);
        std::string error;
        auto file = readPanelFile(std::string("panels/") + c.file, error);
        ASSERT_TRUE(file) << error;
        // Each file must hold a panel with id 1, whether or not it is labelled.
        ASSERT_NE(file->findPanel(1), nullptr);
        if (!c.labelled) continue;
        LabelFile labels;
        // readLabelFile returns 0 when it succeeds. The ASSERT ends the whole test at the first
        // label file that cannot be read.
        ASSERT_EQ(readLabelFile(labelFileOf(c.file), labels, error), 0) << error;
        EXPECT_TRUE(unknownLabelKeys(*file, labels).empty());
        // The ASSERT stops at the first key missing from the label file. An empty text is reported
        // for every key and the loop goes on.
        for (const auto &[key, text] : textsOf(*file)) {
            auto it = labels.texts.find(key);
            ASSERT_NE(it, labels.texts.end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
        }
    }
}

// Visible controls (and the caption strip above a control whose label sits
// on top) never cover each other and stay inside their panel. Frames are
// drawn behind the controls they hold; hidden controls share places with the
// ones shown in other views, so only the controls shown at once are checked.
TEST(PanelFiles, VisibleControlsDoNotOverlap) {
    // The caption strip ends 2 pixels above its control. A control at top 30 has its caption from
    // 12 to 28, so a captioned control needs a top of at least 18.
    const int captionHeight = 16;
    for (const PanelFileCase &c : panelFiles) {
        std::string error;
        auto file = readPanelFile(std::string("panels/") + c.file, error);
        ASSERT_TRUE(file) << error;
        for (const auto &panel : file->panels) {
            std::vector<std::pair<std::string, Box>> boxes;
            for (const auto &ctl : panel->controls) {
                // Frames are left out, so that the controls they hold are not reported as meeting
                // them.
                if (!ctl->visible || ctl->kindName == "frame") continue;
                Box body{ctl->left, ctl->top, ctl->left + ctl->width, ctl->top + ctl->height};
                EXPECT_TRUE(body.left >= 0 && body.top >= 0 && body.right <= panel->width &&
                            body.bottom <= panel->height)
                    << c.file << ": " << ctl->fullName << " leaves the panel";
                boxes.emplace_back(ctl->fullName, body);
                // Controls of the kinds command, toggle, textmsg and checkbox get no caption box,
                // and neither does a label placed left or none.
                bool captionOnTop = !ctl->label.empty() && ctl->labelPos != "left" && ctl->labelPos != "none" &&
                                    ctl->kindName != "command" && ctl->kindName != "toggle" &&
                                    ctl->kindName != "textmsg" && ctl->kindName != "checkbox";
                if (captionOnTop) {
                    EXPECT_GE(ctl->top - 2 - captionHeight, 0) << c.file << ": caption of " << ctl->fullName;
                    // The strip ends above its own control (top - 2 < top), so a control never
                    // meets its own caption in the pairwise check below.
                    boxes.emplace_back(ctl->fullName + " caption",
                                       Box{ctl->left, ctl->top - 2 - captionHeight, ctl->left + ctl->width, ctl->top - 2});
                }
            }
            // Each unordered pair is checked once, and captions are checked against controls and
            // against other captions.
            for (std::size_t i = 0; i < boxes.size(); i++)
                for (std::size_t j = i + 1; j < boxes.size(); j++)
                    EXPECT_FALSE(boxes[i].second.meets(boxes[j].second))
                        << c.file << ": " << boxes[i].first << " meets " << boxes[j].first;
        }
    }
}
