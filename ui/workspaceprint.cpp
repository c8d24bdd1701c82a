// Printing the shown timetable: the lesson grid is copied onto a print panel
// (with or without Saturday) under a header naming the object, and the
// panel is printed on one page.
#include <cerrno>
#include <cstdio>

#include "model/options.h"
#include "model/records.h"
#include "model/coursetree.h"
#include "model/scheduledunits.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "panels/workspace.h"
#include "platform/userint.h"
#include "storage/filereplace.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/guitools.h"
#include "ui/workspace.h"

namespace {

int ringValue(int control, int &value)
{
    int count = 0;
    GetNumListItems(workspacePanel, control, count);
    if (count <= 0)
        return -1;
    return GetCtrlVal(workspacePanel, control, value);
}

// The header of the current view's object; empty when the view's list
// offers none.
std::string printHeaderText()
{
    int view = 0;
    GetCtrlIndex(workspacePanel, WORKSPACE_RING, view);
    int id = 0;
    switch (view) {
    case VIEW_ROOM:
        if (ringValue(WORKSPACE_ROOM, id) >= 0)
            if (const Room *room = getRoomById(roomArray, roomCount, id))
                return room->name;
        break;
    case VIEW_TUTOR:
        if (ringValue(WORKSPACE_TUTOR, id) >= 0)
            if (const Tutor *tutor = getTutorById(id))
                return std::string(tutor->name) + " " + tutor->surname;
        break;
    case VIEW_GROUP:
        if (ringValue(WORKSPACE_GROUP, id) >= 0) {
            if (const Group *group = getGroupById(id))
                return MAIN_GROUP + " " + group->name;
            // The all-groups entry: the ring's own label names the choice.
            int index = -1;
            std::string label;
            GetCtrlIndex(workspacePanel, WORKSPACE_GROUP, index);
            if (index >= 0 && GetLabelFromIndex(workspacePanel, WORKSPACE_GROUP, index, label) >= 0)
                return MAIN_GROUP + " " + label;
        }
        break;
    case VIEW_COURSE:
        if (ringValue(WORKSPACE_COURSE, id) >= 0)
            if (const Course *course = getCourseById(id))
                return course->name.value_or("");
        break;
    case VIEW_STUDENT:
        if (ringValue(WORKSPACE_STUDENT, id) >= 0)
            if (const Student *student = getStudentById(studentArray, studentCount, id))
                return formatStudentLabel(student, 1, 0, 0, 0, STU_YEAR.c_str());
        break;
    default:
        break;
    }
    return {};
}

}  // namespace

void setPrintHeader(int panel, int control)
{
    SetCtrlVal(panel, control, printHeaderText());
}

void PrintCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    int printPanel = printSaturdays != 0 ? printHelpSatPanel : printHelpPanel;
    int title = printSaturdays != 0 ? PRINTHELPS_TITLE : PRINTHELP_TITLE;
    int table = printSaturdays != 0 ? PRINTHELPS_TABLE : PRINTHELP_TABLE;
    if (printPanel <= 0)
        return;
    setPrintHeader(printPanel, title);
    fillUnitTable(printPanel, table, 40);
    copyCells(printPanel, table, workspacePanel, WORKSPACE_TABLE);
    SetWaitCursor(1);
    // A PDF file is written beside the chosen one and renamed over it, as a
    // document is saved: a disk that fills half way leaves the older file
    // whole.
    PrintedPdf pdf;
    int result = PrintPanel(printPanel, &pdf);
    std::string error;
    if (result == 0 && !pdf.path.empty())
        result = replaceChosenFile(pdf.path, &error, [&pdf](std::FILE *file) {
            errno = 0;
            if (std::fwrite(pdf.bytes.data(), 1, pdf.bytes.size(), file) != pdf.bytes.size())
                return errno ? errno : EIO;
            return 0;
        });
    SetWaitCursor(0);
    if (result != 0)
        showMessage(ERROR_TITLE, failureText(MAIN_PRINT_FAILED, pdf.path, error));
}
