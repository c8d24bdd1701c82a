/*
 * Wires every master-data editor into the program. One function registers all editor callbacks,
 * and installEditors passes the plugin hooks that registrar, a check that keeps tutors named by
 * the course screen's copy, and the group editors' start and stop steps. The start step creates
 * the student selection and the branch and group stagings, which the editors then keep for the
 * whole run; the stop step releases them.
 */
#include "editors/editors.h"

#include "editors/exectypes.h"
#include "editors/programs.h"
#include "editors/roomprops.h"
#include "editors/schoolyear.h"
#include "editors/studenteditor.h"
#include "editors/branchcoursedialog.h"
#include "editors/coursebranchdialog.h"
#include "editors/courselist.h"
#include "editors/coursescreen.h"
#include "editors/groupdetails.h"
#include "editors/hoursdetail.h"
#include "editors/toschedule.h"
#include "editors/turneditor.h"
#include "editors/turntutors.h"
#include "editors/brancheditor.h"
#include "editors/groupblocks.h"
#include "editors/groupeditor.h"
#include "editors/groupgen.h"
#include "editors/studentsingroups.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "engine/courseedit.h"
#include "model/tutorroomedit.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerStudentEditorCallbacks();
    registerProgramsEditorCallbacks();
    registerRoomPropertiesCallbacks();
    registerExecTypesCallbacks();
    registerSchoolYearCallbacks();
    registerCourseListCallbacks();
    registerCourseScreenCallbacks();
    registerTurnEditorCallbacks();
    registerHoursDetailCallbacks();
    registerTurnTutorsCallbacks();
    registerCourseBranchDialogCallbacks();
    registerBranchCourseDialogCallbacks();
    registerToScheduleCallbacks();
    registerGroupDetailsCallbacks();
    registerBranchEditorCallbacks();
    registerProgramChooserCallbacks();
    registerGroupEditorCallbacks();
    registerGroupGenCallbacks();
    registerStudentsInGroupsCallbacks();
    registerGroupBlocksCallbacks();
    registerTutorEditorCallbacks();
    registerRoomEditorCallbacks();
}

namespace {

// The branch and group editors' working copies and the add-students
// dialog's list live for the whole run.
void startGroupEditors()
{
    createStudentSelection();
    prepareBranchStaging();
    prepareGroupStaging();
}

void stopGroupEditors()
{
    discardStudentSelection();
    releaseBranchStaging();
    releaseGroupStaging();
}

}  // namespace

void installEditors()
{
    // Only handed over here; registerEditorCallbacks runs when the plugin hooks call it.
    addCallbackRegistrar(registerEditorCallbacks);
    // A tutor named only by the course screen's unapplied copy stays.
    addStagedTutorUseCheck(editedCourseNamesTutor);
    // The two steps pair up: what startGroupEditors creates, stopGroupEditors releases.
    addStartupStep(startGroupEditors);
    addShutdownStep(stopGroupEditors);
}
