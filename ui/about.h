// Help > About: the product's name, version and rights, with a link to the
// maker's web page. The panel is loaded at each opening and discarded at
// each closing.
#pragma once

extern int aboutPanel;  // "about.uir" ABOUT while it is shown, else 0

// The version the About box shows and the document's creator element
// carries.
inline constexpr const char *PRODUCT_NAME = "Tulvo Duzudoder";
inline constexpr const char *PRODUCT_VERSION = "3.0";
inline constexpr const char *PRODUCT_SUBVERSION = "1";

void AboutCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AboutCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AboutLinkCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

void registerAboutCallbacks();
