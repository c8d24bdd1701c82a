// The tutor list TUTOR_SEL: the tutors sorted by name, with adding,
// opening and deleting. Obligations are shown by the views.
#include "editors/tutoreditor.h"

#include "editors/listitems.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izvajalec.h"
#include "panels/workspace.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

// A nonzero dim dims all three buttons and zero enables them; the Add button is not among them, so
// a tutor can always be added.
void dimTutorSelButtons(int dim)
{
    for (int control : {TUTOR_SEL_EDIT, TUTOR_SEL_DELETE, TUTOR_SEL_OBLIGATION})
        SetCtrlAttribute(tutorSelPanel, control, ATTR_DIMMED, dim ? 1 : 0);
}

void SelectTutorCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    // With no tutors there is nothing to open, delete or weigh, so only adding stays possible when
    // the list pops up.
    dimTutorSelButtons(tutorCount < 1 ? 1 : 0);
    InstallPopup(tutorSelPanel);
    SetActiveCtrl(tutorSelPanel, TUTOR_SEL_RING);
}

int AddTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // On -1 the tutor array is full and the planner has already been told, so the editor is not
    // shown.
    if (startNewTutor() == 0) {
        InstallPopup(tutorPanel);
        SetActiveCtrl(tutorPanel, TUTOR_SURNAME);
    }
    return 0;
}

int EditTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Enter on the list opens the highlighted item, as its double click
    // and the Edit button do.
    const bool enterOnList = event == EVENT_KEYPRESS && eventData1 == KEY_ENTER && control == TUTOR_SEL_RING;
    if (event != EVENT_COMMIT && !enterOnList)
        return 0;
    int id = 0;
    // A negative index means the ring is empty; openTutor fails when no tutor holds the id. Either
    // way the editor stays closed.
    if (currentItemValue(tutorSelPanel, TUTOR_SEL_RING, id) >= 0 && openTutor(id) == 0)
        InstallPopup(tutorPanel);
    // On Enter a nonzero return tells the user-interface library the keypress was handled.
    return enterOnList ? 1 : 0;
}

int DeleteTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int id = -1;
    // An empty list has no tutor to ask about.
    const int index = currentItemValue(tutorSelPanel, TUTOR_SEL_RING, id);
    if (index < 0 || id < 0)
        return 0;
    if (!canDeleteTutor(id)) {
        showMessage(ERROR_TITLE, MAIN_CANNOT_DELETE_TUTOR);
        return 0;
    }
    if (!askYesNoKeepingWork(DELETE_TITLE, MAIN_DELETE_TUTOR))
        return 0;

    // The tutor leaves both rings before its data goes. The workspace ring is only touched when it
    // lists the id.
    DeleteListItem(tutorSelPanel, TUTOR_SEL_RING, index, 1);
    int ringIndex = -1;
    if (GetIndexFromValue(workspacePanel, WORKSPACE_TUTOR, ringIndex, id) >= 0 && ringIndex >= 0)
        DeleteListItem(workspacePanel, WORKSPACE_TUTOR, ringIndex, 1);
    deleteTutorEverywhere(id);
    setDocumentModified(1);
    // Deleting the last tutor dims the buttons again, as opening an empty list does.
    dimTutorSelButtons(tutorCount < 1 ? 1 : 0);
    refreshWorkspace();
    return 0;
}
