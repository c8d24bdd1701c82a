#include "editors/editors.h"

#include "editors/brancheditor.h"
#include "editors/groupblocks.h"
#include "editors/groupeditor.h"
#include "editors/groupgen.h"
#include "editors/studentsingroups.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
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
    addCallbackRegistrar(registerEditorCallbacks);
    addStartupStep(startGroupEditors);
    addShutdownStep(stopGroupEditors);
}
