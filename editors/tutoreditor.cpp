/*
 * Edits one tutor on tutorPanel: names, code, password, default room and a week table of blocked
 * or wanted periods. startNewTutor or openTutor fills the working copy editedTutor and then the
 * screen. storeTutorScreen checks the input, writes the screen into editedTutor, hands it to
 * writeBackTutor and refreshes the tutor lists. The week table is run by the shared block editor
 * through the description tutorBlocks returns, which reads tutorWeekBuffer, tutorNotesMode and
 * editedTutor when used. A close guard compares the text fields and room with what fillTutorScreen
 * showed.
 */
#include "editors/tutoreditor.h"

#include <string>
#include <utility>

#include "editors/blockedperiods.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izvajalec.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/filecommands.h"
#include "ui/help.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

// The working copy the table, lesson marks and store all read; it is filled by startNewTutor or
// openTutor before the screen is filled.
Tutor editedTutor;
// TUTOR_EDIT_NEW makes storeTutorScreen check capacity first and pass true to writeBackTutor;
// TUTOR_EDIT_EXISTING skips the check and passes false.
int tutorEditMode = TUTOR_EDIT_NEW;
BlockWeekBuffer tutorWeekBuffer;
// 0 or 1, taken from the notes checkbox when a tutor is opened; the block editor gets its address.
int tutorNotesMode = 0;

namespace {

// The fields as the screen showed them when it was filled: what the
// planner typed since is held until OK or Cancel.
struct TutorFields {
    std::string surname, name, code, password;
    int room = 0;
    // A difference in any of the five fields counts as a change; the week table is not part of
    // this comparison.
    bool operator!=(const TutorFields &o) const
    {
        return surname != o.surname || name != o.name || code != o.code || password != o.password || room != o.room;
    }
};
TutorFields tutorFieldsShown;

TutorFields readTutorFields()
{
    TutorFields fields;
    GetCtrlVal(tutorPanel, TUTOR_SURNAME, fields.surname);
    GetCtrlVal(tutorPanel, TUTOR_NAME, fields.name);
    GetCtrlVal(tutorPanel, TUTOR_CODE, fields.code);
    GetCtrlVal(tutorPanel, TUTOR_PASSWORD, fields.password);
    GetCtrlVal(tutorPanel, TUTOR_DEFAULT_ROOM, fields.room);
    return fields;
}

// The close guard's test: 1 when the fields read now differ from those recorded at fill.
int tutorScreenHoldsChanges()
{
    return readTutorFields() != tutorFieldsShown ? 1 : 0;
}

// Item 0 of the block type marks the tutor as not available, item 1 as
// wanting the period.
int tutorPaintCode()
{
    int index = 0;
    GetCtrlIndex(tutorPanel, TUTOR_BLOCKTYPE, index);
    return index == 1 ? GRID_WANTED : GRID_BLOCKED;
}

const BlockEditorScreen &tutorBlocks()
{
    // Built on the first call only. It holds addresses of the panel handle, buffer and notes flag,
    // and the lambda reads editedTutor.id when called, so the one description follows whichever
    // tutor is open.
    static const BlockEditorScreen screen = [] {
        BlockEditorScreen s;
        s.panel = &tutorPanel;
        s.controls.table = TUTOR_TABLE;
        s.controls.notesCheckbox = TUTOR_NOTES_CB;
        s.controls.date = TUTOR_DATE;
        s.controls.weekLabel = TUTOR_WEEK;
        s.controls.weekSlider = TUTOR_WEEKSLIDE;
        s.controls.distChoice = TUTOR_BLK_DIST_TYPE;
        s.controls.distFrom = TUTOR_DIST_FROM;
        s.controls.distTo = TUTOR_DIST_TO;
        s.controls.dimmedInNotesMode = {TUTOR_BLOCKTYPE, TUTOR_ALLOCATED_L, TUTOR_ALLOCATED_C, TUTOR_OVERALLOCATED_L,
                                        TUTOR_OVERALLOCATED_C};
        s.buffer = &tutorWeekBuffer;
        s.notesMode = &tutorNotesMode;
        s.distributeTitle = &ERROR_TITLE;
        // Read at each paint, so a change of block type takes effect on the next cell painted.
        s.paintCode = tutorPaintCode;
        s.markLessons = markTutorLessonsInWeek;
        s.lessonCells = [](int week) { return tutorLessonCells(editedTutor.id, week); };
        return s;
    }();
    return screen;
}

void takeNotesModeFromScreen()
{
    int on = 0;
    GetCtrlVal(tutorPanel, TUTOR_NOTES_CB, on);
    tutorNotesMode = on ? 1 : 0;
}

bool isBlank(const std::string &text)
{
    // True for an empty string and for text of only spaces and tabs; other white space counts as
    // text.
    return text.find_first_not_of(" \t") == std::string::npos;
}

void tellTutorsFull()
{
    showMessage(ERROR_TITLE, formatMessage(ETU_TOO_MANY_TUTORS, TUTOR_CAPACITY));
}

}  // namespace

void markTutorLessonsInWeek(int panel, int table, int week)
{
    markLessonCells(panel, table, tutorLessonCells(editedTutor.id, week));
}

void refreshTutorWeekTable()
{
    showBlockWeek(tutorBlocks());
}

int startNewTutor()
{
    // Any nonzero refusal leaves the screen as it was: a missing free id gets its own message,
    // every other reason the capacity message.
    if (int refused = prepareNewTutor(&editedTutor); refused != 0) {
        if (refused == EDIT_REFUSED_NO_ID)
            tellNoFreeId();
        else
            tellTutorsFull();
        return -1;
    }
    // Add-next is offered only while creating tutors; openTutor hides it.
    SetCtrlAttribute(tutorPanel, TUTOR_ADD_NEXT, ATTR_VISIBLE, 1);
    takeNotesModeFromScreen();
    tutorEditMode = TUTOR_EDIT_NEW;
    fillTutorScreen();
    return 0;
}

int openTutor(int tutorId)
{
    const Tutor *tutor = getTutorById(tutorId);
    if (!tutor)
        return -1;
    SetCtrlAttribute(tutorPanel, TUTOR_ADD_NEXT, ATTR_VISIBLE, 0);
    takeNotesModeFromScreen();
    tutorEditMode = TUTOR_EDIT_EXISTING;
    copyTutor(&editedTutor, tutor);
    fillTutorScreen();
    return 0;
}

void fillTutorScreen()
{
    SetCtrlVal(tutorPanel, TUTOR_NAME, editedTutor.name);
    SetCtrlVal(tutorPanel, TUTOR_SURNAME, editedTutor.surname);
    SetCtrlVal(tutorPanel, TUTOR_CODE, editedTutor.code.has_value() ? editedTutor.code->c_str() : "");
    SetCtrlVal(tutorPanel, TUTOR_PASSWORD, editedTutor.password.has_value() ? editedTutor.password->c_str() : "");

    loadBlockEditor(tutorBlocks(), &editedTutor.reservations, &editedTutor.comments);

    fillRoomsSelList(tutorPanel, TUTOR_DEFAULT_ROOM);
    // Item 0 with value 0 stands for no room and is chosen before the stored room is looked up.
    InsertListItem(tutorPanel, TUTOR_DEFAULT_ROOM, 0, SRO_NO_ROOM, 0);
    SetCtrlVal(tutorPanel, TUTOR_DEFAULT_ROOM, 0);
    // A default room that no longer exists shows as no room, and is stored
    // as none.
    int index = -1;
    if (editedTutor.default_room > 0 &&
        GetIndexFromValue(tutorPanel, TUTOR_DEFAULT_ROOM, index, editedTutor.default_room) >= 0 && index >= 0)
        SetCtrlIndex(tutorPanel, TUTOR_DEFAULT_ROOM, index);

    refreshTutorWeekTable();
    // The snapshot is taken after everything is filled, so the guard sees no change until the
    // planner edits a field.
    tutorFieldsShown = readTutorFields();
    forgetUnconfirmedChanges(tutorPanel);
    setCloseGuard(tutorPanel, tutorScreenHoldsChanges);
}

// Returns 0 once the tutor is written back and the lists updated, and 1 whenever the screen must
// stay open.
int storeTutorScreen()
{
    // Pending typed letters and table cells left open are settled first, and either one can stop
    // the store.
    if (confirmTypedLetters(tutorPanel) != 0 || confirmCellsLeftOpen(tutorBlocks()) != 0)
        return 1;
    std::string surname, name, code, password;
    GetCtrlVal(tutorPanel, TUTOR_SURNAME, surname);
    GetCtrlVal(tutorPanel, TUTOR_NAME, name);
    if (isBlank(surname)) {
        showMessage(ERROR_TITLE, ETU_NO_SURNAME);
        SetActiveCtrl(tutorPanel, TUTOR_SURNAME);
        return 1;
    }
    if (isBlank(name)) {
        showMessage(ERROR_TITLE, ETU_NO_NAME);
        SetActiveCtrl(tutorPanel, TUTOR_NAME);
        return 1;
    }
    // Capacity is checked before anything is written into editedTutor, and only for a new tutor.
    if (tutorEditMode == TUTOR_EDIT_NEW && !canAddTutor()) {
        tellTutorsFull();
        return 1;
    }

    SetWaitCursor(1);
    GetCtrlVal(tutorPanel, TUTOR_CODE, code);
    GetCtrlVal(tutorPanel, TUTOR_PASSWORD, password);
    // An empty field stores no code at all, not an empty one.
    editedTutor.code = code.empty() ? HeapText() : HeapText(std::move(code));
    editedTutor.password = password.empty() ? HeapText() : HeapText(std::move(password));
    setFixedText(editedTutor.name, name);
    setFixedText(editedTutor.surname, surname);
    // A block table that fails to store stops here, with the wait cursor reset and the screen
    // still open.
    if (storeBlockEditor(tutorBlocks(), &editedTutor.reservations, &editedTutor.comments) != 0) {
        SetWaitCursor(0);
        return 1;
    }
    int room = 0;
    GetCtrlVal(tutorPanel, TUTOR_DEFAULT_ROOM, room);
    editedTutor.default_room = room;

    // A refusal from writeBackTutor is reported with the capacity message.
    if (writeBackTutor(&editedTutor, tutorEditMode == TUTOR_EDIT_NEW) < 0) {
        SetWaitCursor(0);
        tellTutorsFull();
        return 1;
    }
    // Stored once: a second store of the same working copy changes it.
    tutorEditMode = TUTOR_EDIT_EXISTING;

    // The selector ring and the workspace both point at the stored tutor, and the selection
    // buttons are dimmed when no tutor exists.
    fillTutorList();
    SetCtrlVal(tutorSelPanel, TUTOR_SEL_RING, editedTutor.id);
    SetCtrlVal(workspacePanel, WORKSPACE_TUTOR, editedTutor.id);
    dimTutorSelButtons(tutorCount < 1 ? 1 : 0);
    SetWaitCursor(0);
    return 0;
}

int ConfirmTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // The popup closes and the document is marked modified only after a successful store.
    if (event != EVENT_COMMIT || storeTutorScreen() != 0)
        return 0;
    RemovePopup(tutorPanel);
    setDocumentModified(1);
    refreshWorkspace();
    return 0;
}

// The tutor editor's panel: Enter in a text field presses OK, as in the
// other dialogs; in the week table it stays the table's, the date field's
// its own check. F1 and the close box as on every editor.
int IzvajalecCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_CLOSE)
        return closeRefused(panel);
    int focus = 0;
    GetActiveCtrl(panel, focus);
    // Enter presses OK only while focus is in one of the four text fields.
    const bool textField =
        focus == TUTOR_SURNAME || focus == TUTOR_NAME || focus == TUTOR_CODE || focus == TUTOR_PASSWORD;
    if (textField && enterPressesButton(panel, event, eventData1, {{TUTOR_COMMANDBUTTON, ConfirmTutorCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

int AddNextTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Stores as OK does but keeps the panel open for the next new tutor.
    if (event != EVENT_COMMIT || storeTutorScreen() != 0)
        return 0;
    setDocumentModified(1);
    refreshWorkspace();
    if (startNewTutor() != 0) {
        // The tutor on screen is stored; there is no room for another one.
        RemovePopup(tutorPanel);
        return 0;
    }
    // The next tutor is typed surname first, in the order of the fields.
    SetActiveCtrl(tutorPanel, TUTOR_SURNAME);
    return 0;
}

int EditTutorDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // These six callbacks hand the event to the shared block editor with this screen's
    // description.
    return blockDateCallback(tutorBlocks(), event);
}

int EditTutorWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    return blockWeekslideCallback(tutorBlocks(), event);
}

int TutorTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return blockTableCallback(tutorBlocks(), event, eventData1, eventData2);
}

int TutorsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    return blockNotesCallback(tutorBlocks(), event);
}

int TutorBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2)
{
    return blockDistChoiceCallback(tutorBlocks(), event);
}

int TutorDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    return blockDistributeCallback(tutorBlocks(), event);
}

void registerTutorEditorCallbacks()
{
    // Registers the thirteen callbacks of the tutor selector and editor.
    REGISTER_CALLBACK(SelectTutorCallback);
    REGISTER_CALLBACK(AddTutorCallback);
    REGISTER_CALLBACK(EditTutorCallback);
    REGISTER_CALLBACK(DeleteTutorCallback);
    REGISTER_CALLBACK(ConfirmTutorCallback);
    REGISTER_CALLBACK(IzvajalecCallback);
    REGISTER_CALLBACK(AddNextTutorCallback);
    REGISTER_CALLBACK(EditTutorDateCallback);
    REGISTER_CALLBACK(EditTutorWeekslideCallback);
    REGISTER_CALLBACK(TutorTableCallback);
    REGISTER_CALLBACK(TutorsNotesCheckboxCallback);
    REGISTER_CALLBACK(TutorBlockDistributionTypeCallback);
    REGISTER_CALLBACK(TutorDistributeBlocksCallback);
}
