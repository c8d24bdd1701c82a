// F1 on a panel opens the manual. Every panel that offers it names its own
// panel callback in its panel file; they all behave alike. The read-only
// views (obligations, tutor and room occupancy, weeks) have panel callbacks
// of their own that also close them on Escape (ui/viewkeys.h).
#include "ui/helpcallbacks.h"

#include "platform/userint.h"
#include "ui/help.h"

#define HELP_PANEL_CALLBACK(name)                                                            \
    int name(int panel, int event, void *callbackData, int eventData1, int eventData2)     \
    {                                                                                        \
        return helpKeyPressed(event, eventData1);                                            \
    }

#define QUOREL_HELP_CALLBACKS(X) \
    X(CourseScreenCallback)      \
    X(DetDurScreenCallback)      \
    X(DodajIzvajalecCallback)    \
    X(DodajSkupinaCallback)      \
    X(DodajSmerCallback)         \
    X(DodajStudentCallback)      \
    X(EditStudCallback)          \
    X(ExecTypeCallback)          \
    X(GenSkupCallback)           \
    X(GroupSelectorCallback)     \
    X(IzberiIzvajalecCallback)   \
    X(IzberiPredmetCallback)     \
    X(IzberiProgramCallback)     \
    X(IzberiProstorCallback)     \
    X(IzvajalecCallback)         \
    X(MiscScreenCallback)        \
    X(NotAllocatedScreenCallback) \
    X(OptSettingsCallback)       \
    X(ProgramsCallback)          \
    X(ProstorCallback)           \
    X(RoomPropsCallback)         \
    X(SelTurnCallback)           \
    X(SettingsPanelCallback)     \
    X(SkupinaZasCallback)        \
    X(HSkupineCallback)          \
    X(SmeriCallback)             \
    X(HTimeLabelsCallback)       \
    X(ToSchCallback)             \
    X(UrnikCallback)             \
    X(ZasedenostCallback)

QUOREL_HELP_CALLBACKS(HELP_PANEL_CALLBACK)

// Registered from the same list that defines them, so none is left out.
#define HELP_PANEL_REGISTRATION(name) REGISTER_CALLBACK(name);

void registerHelpCallbacks()
{
    QUOREL_HELP_CALLBACKS(HELP_PANEL_REGISTRATION)
}
