/*
 * Registers every UI callback by calling each module's registrar in turn. The panel loader finds
 * callbacks by name, so this must run once before any panel loads.
 */
#include "ui/callbacks.h"
#include "ui/datamenu.h"
#include "ui/datecheck.h"

#include "ui/about.h"
#include "ui/dialogs.h"
#include "ui/gridediting.h"
#include "ui/helpcallbacks.h"
#include "ui/mailcommand.h"
#include "ui/notallocated.h"
#include "ui/occupancypanel.h"
#include "ui/obligations.h"
#include "ui/occupancyviews.h"
#include "ui/moveswapmode.h"
#include "ui/optpanels.h"
#include "ui/plugins.h"
#include "ui/scheduledialog.h"
#include "ui/startup.h"
#include "ui/weeksview.h"

void registerUiCallbacks()
{
    registerDialogCallbacks();
    registerMainWindowCallbacks();
    registerScheduleDialogCallbacks();
    registerGridEditingCallbacks();
    registerMoveSwapCallbacks();
    registerOptimizerCallbacks();
    registerDateCheckCallbacks();
    // This registrar also installs the database exchange's retry-question hook.
    registerDataMenuCallbacks();
    registerMailCallbacks();
    registerHelpCallbacks();
    registerAboutCallbacks();
    registerOccupancyCallbacks();
    registerNotAllocatedCallbacks();
    registerWeeksViewCallbacks();
    registerOccupancyViewCallbacks();
    registerObligationCallbacks();
    // This comes last, after every module in the fixed list has registered its callbacks.
    runCallbackRegistrars();
}
