#include "editors/editors.h"

#include "editors/courselist.h"
#include "editors/coursescreen.h"
#include "editors/hoursdetail.h"
#include "editors/turneditor.h"
#include "editors/turntutors.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "engine/courseedit.h"
#include "model/tutorroomedit.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerCourseListCallbacks();
    registerCourseScreenCallbacks();
    registerTurnEditorCallbacks();
    registerHoursDetailCallbacks();
    registerTurnTutorsCallbacks();
    registerTutorEditorCallbacks();
    registerRoomEditorCallbacks();
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
    // A tutor named only by the course screen's unapplied copy stays.
    addStagedTutorUseCheck(editedCourseNamesTutor);
}
