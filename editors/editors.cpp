#include "editors/editors.h"

#include "editors/branchcoursedialog.h"
#include "editors/coursebranchdialog.h"
#include "editors/courselist.h"
#include "editors/coursescreen.h"
#include "editors/groupdetails.h"
#include "editors/hoursdetail.h"
#include "editors/toschedule.h"
#include "editors/turneditor.h"
#include "editors/turntutors.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerCourseListCallbacks();
    registerCourseScreenCallbacks();
    registerTurnEditorCallbacks();
    registerHoursDetailCallbacks();
    registerTurnTutorsCallbacks();
    registerCourseBranchDialogCallbacks();
    registerBranchCourseDialogCallbacks();
    registerToScheduleCallbacks();
    registerGroupDetailsCallbacks();
    registerTutorEditorCallbacks();
    registerRoomEditorCallbacks();
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
}
