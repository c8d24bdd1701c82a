// Loading a panel or a menu bar with the labels of the interface language.
//
// A panel file "course_screen.uir" has its labels for language 2 in
// "lng/course_screen_lng2.lwl". When a panel cannot be loaded the planner is
// told so at once (these messages come before the message table could be
// trusted, so they are fixed English texts), and the caller only gives up.
#pragma once

#include <string>

// "lng/" + the panel file name less its ".uir" + "_lng<language>.lwl".
std::string langFileName(const std::string &panelFile, int language);

// The handle of the loaded panel (its background the selection colour), or
// -1 after the error messages.
int loadLangPanel(int parentPanel, const std::string &panelFile, int panelId, int language);
// The handle of the loaded menu bar (above 0), or -1 after the error
// messages.
int loadLangMenuBar(int parentPanel, const std::string &panelFile, int menuBarId, int language);
