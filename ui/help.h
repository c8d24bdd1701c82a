// The user manual and the maker's web page.
//
// The manual is a set of HTML pages per interface language under "Help/",
// opened at its index page with the desktop's viewer. F1 on a panel opens
// the manual of the interface language only; the Help menu's Contents falls
// back to the English manual when that language has none.
#pragma once

#include <string>

// The language whose manual stands in for a missing one.
inline constexpr int HELP_FALLBACK_LANGUAGE = 2;

// "Help/TulvoDuzudoderHelp_lng<language>/index.html", relative to the
// working folder.
std::string helpIndexPath(int language);
// The absolute path of the index page of `language`'s manual, else of
// `fallBackLanguage`'s (-1: none); "" when neither exists.
std::string findHelpIndex(int language, int fallBackLanguage);
// F1: opens the manual of `language`; 0 when the viewer started, -1 when
// that language has no manual or the viewer did not start. Each failure,
// and a viewer that ends with a failure later, is told to the planner with
// the folder or file of the manual.
int openHelpIndex(int language);
// Help > Contents: as openHelpIndex, falling back to English.
int openHelpContents(int language);
// The key-press part of every panel's F1 callback: opens the manual of the
// interface language on F1. Always 0, so the key is never swallowed.
int helpKeyPressed(int event, int key);

// The maker's web page (a build setting); the About box shows and opens it.
const char *webPageAddress();
