// F1 on a panel opens the manual. Every panel that offers it names its own
// panel callback in its panel file; they all behave alike, and on the close
// box (or Escape) ask before an editor's unconfirmed changes go. The read-only
// views (obligations, tutor and room occupancy, weeks) have panel callbacks
// of their own that also close them on Escape (ui/viewkeys.h).
#include "ui/helpcallbacks.h"

#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/help.h"

#define HELP_PANEL_CALLBACK(name)                                                            \
    int name(int panel, int event, void *callbackData, int eventData1, int eventData2)     \
    {                                                                                        \
        if (event == EVENT_CLOSE)                                                            \
            return closeRefused(panel);                                                      \
        return helpKeyPressed(event, eventData1);                                            \
    }

#define QUOREL_HELP_CALLBACKS(X) \
    X(CourseScreenCallback)      \
    X(DetDurScreenCallback)      \
    X(DodajSkupinaCallback)      \
    X(DodajSmerCallback)         \
    X(DodajStudentCallback)      \
    X(EditStudCallback)          \
    X(ExecTypeCallback)          \
    X(GroupSelectorCallback)     \
    X(IzberiIzvajalecCallback)   \
    X(IzberiPredmetCallback)     \
    X(IzberiProgramCallback)     \
    X(IzberiProstorCallback)     \
    X(MiscScreenCallback)        \
    X(NotAllocatedScreenCallback) \
    X(ProgramsCallback)          \
    X(RoomPropsCallback)         \
    X(SelTurnCallback)           \
    X(SkupinaZasCallback)        \
    X(HSkupineCallback)          \
    X(SmeriCallback)             \
    X(HTimeLabelsCallback)       \
    X(ToSchCallback)             \
    X(UrnikCallback)             \
    X(ZasedenostCallback)

QUOREL_HELP_CALLBACKS(HELP_PANEL_CALLBACK)

void registerHelpCallbacks()
{
    REGISTER_CALLBACK(CourseScreenCallback);
    REGISTER_CALLBACK(DetDurScreenCallback);
    REGISTER_CALLBACK(DodajSkupinaCallback);
    REGISTER_CALLBACK(DodajSmerCallback);
    REGISTER_CALLBACK(DodajStudentCallback);
    REGISTER_CALLBACK(EditStudCallback);
    REGISTER_CALLBACK(ExecTypeCallback);
    REGISTER_CALLBACK(GroupSelectorCallback);
    REGISTER_CALLBACK(IzberiIzvajalecCallback);
    REGISTER_CALLBACK(IzberiPredmetCallback);
    REGISTER_CALLBACK(IzberiProgramCallback);
    REGISTER_CALLBACK(IzberiProstorCallback);
    REGISTER_CALLBACK(MiscScreenCallback);
    REGISTER_CALLBACK(NotAllocatedScreenCallback);
    REGISTER_CALLBACK(ProgramsCallback);
    REGISTER_CALLBACK(RoomPropsCallback);
    REGISTER_CALLBACK(SelTurnCallback);
    REGISTER_CALLBACK(SkupinaZasCallback);
    REGISTER_CALLBACK(HSkupineCallback);
    REGISTER_CALLBACK(SmeriCallback);
    REGISTER_CALLBACK(HTimeLabelsCallback);
    REGISTER_CALLBACK(ToSchCallback);
    REGISTER_CALLBACK(UrnikCallback);
    REGISTER_CALLBACK(ZasedenostCallback);
}
