/*
 * Loads every long-lived panel and popup menu in the interface language into its global handle and
 * gives them their first settings. Two tables pair each panel file and resource id with the global
 * its handle goes to, and loading and discarding both walk those tables, so adding a panel means
 * adding a row and a global. Loading stops at the first failure, and everything loaded so far is
 * discarded and set back to 0. The one-time settings only run after every load has succeeded,
 * because they touch nearly every handle. They also copy the colour globals from ui/resources into
 * the legend swatches, so initColors has to run first.
 */
#include "ui/panelhandles.h"

#include "panels/course_screen.h"
#include "panels/gen_skup.h"
#include "panels/group_details.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_predmet.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "panels/skupine.h"
#include "panels/smeri.h"
#include "panels/to_schedule.h"
#include "panels/urnik.h"
#include "panels/workspace.h"
#include "panels/zasedenost.h"
#include "platform/userint.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/resources.h"

// The ids of the other panels (all 1) come from their generated headers too.
#include "panels/dodaj_izvajalec.h"
#include "panels/dodaj_smer.h"
#include "panels/dodaj_student.h"
#include "panels/izberi_program.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "panels/simplecoursesel.h"

int workspacePanel;
int tutorPanel;
int roomPanel;
int tutorSelPanel;
int courseSelPanel;
int roomSelPanel;
int groupsPanel;
int schedulePanel;
int groupsGenPanel;
int occupancyPanel;
int addStudentPanel;
int programSelPanel;
int printHelpPanel;
int printHelpSatPanel;
int addTutorPanel;
int addBranchPanel;
int toSchedulePanel;
int groupDetailPanel;
int simpleCourseSelPanel;
int coursePanel;
int branchesPanel;

int occupancyPopupMenu;
int schedulePopupMenu;
int multiSchedulePopupMenu;

namespace {

// One loaded resource: the panel file, the resource id inside it, and the global that receives the
// handle. Both loading and discarding write through the handle pointer.
struct StartPanel {
    const char *file;
    int panelId;
    int *handle;
};

// Loaded top to bottom. Rows after a failing one still hold 0 (static storage, or zeroed by an
// earlier discard), which discardAllPanels skips.
const StartPanel startPanels[] = {
    {"workspace.uir", WORKSPACE, &workspacePanel},
    {"izvajalec.uir", TUTOR, &tutorPanel},
    {"prostor.uir", ROOM, &roomPanel},
    {"izberi_izvajalec.uir", TUTOR_SEL, &tutorSelPanel},
    {"izberi_predmet.uir", COURSE_SEL, &courseSelPanel},
    {"izberi_prostor.uir", ROOM_SEL, &roomSelPanel},
    {"skupine.uir", GROUPS, &groupsPanel},
    {"urnik.uir", SCHEDULE, &schedulePanel},
    {"gen_skup.uir", GROUPS_GEN, &groupsGenPanel},
    {"zasedenost.uir", OCCUPANCY, &occupancyPanel},
    {"dodaj_student.uir", ADD_STUD, &addStudentPanel},
    {"izberi_program.uir", PROGRAMSEL, &programSelPanel},
    {"printhelp.uir", PRINTHELP, &printHelpPanel},
    {"printhelpwsat.uir", PRINTHELPS, &printHelpSatPanel},
    {"dodaj_izvajalec.uir", ADD_TUTOR, &addTutorPanel},
    {"dodaj_smer.uir", ADD_BRANCH, &addBranchPanel},
    {"to_schedule.uir", TO_SCH, &toSchedulePanel},
    {"group_details.uir", GRP_DETAIL, &groupDetailPanel},
    {"simplecoursesel.uir", SMPLCRSSEL, &simpleCourseSelPanel},
    {"course_screen.uir", COURSE, &coursePanel},
    {"smeri.uir", BRANCHES, &branchesPanel},
};

// Popup menus are loaded as menu bars. workspace.uir supplies two of them. They load after every
// panel, so a failed menu also discards all the panels.
const StartPanel startMenuBars[] = {
    {"zasedenost.uir", POPUPMENU, &occupancyPopupMenu},
    {"workspace.uir", MAINPMENU, &schedulePopupMenu},
    {"workspace.uir", AUXPMENU, &multiSchedulePopupMenu},
};

// Right clicks and double clicks on these tables are the program's own, so
// the table's built-in context menu must not take them.
void handRightClicksToProgram(int panel, int table) { SetCtrlAttribute(panel, table, ATTR_ENABLE_POPUP_MENU, 0); }

// A tree with this set lets the planner mark only one item at a time.
void makeSingleChoice(int panel, int tree) { SetCtrlAttribute(panel, tree, ATTR_SINGLE_CHOICE, 1); }

// Gives a control the same background as the other selection controls, so every screen uses one
// shade.
void setSelectionBackground(int panel, int control) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, selectionTextColor);
}

// Settings the panel files do not carry, applied once per successful load. Every handle used here
// is a loaded one.
void firstSettings() {
    // These rings start out empty rather than with whatever items the panel file holds.
    ClearListCtrl(tutorSelPanel, TUTOR_SEL_RING);
    ClearListCtrl(roomSelPanel, ROOM_SEL_RING);

    // The editors' panel setting that the original platform switched off
    // here has no counterpart in our layer: nothing to do.

    handRightClicksToProgram(workspacePanel, WORKSPACE_TABLE);
    handRightClicksToProgram(workspacePanel, WORKSPACE_TABLE_2);
    handRightClicksToProgram(tutorPanel, TUTOR_TABLE);
    handRightClicksToProgram(roomPanel, ROOM_TABLE);
    handRightClicksToProgram(occupancyPanel, OCCUPANCY_TABLE);
    handRightClicksToProgram(groupDetailPanel, GRP_DETAIL_TABLE);
    handRightClicksToProgram(schedulePanel, SCHEDULE_COURSES);
    handRightClicksToProgram(schedulePanel, SCHEDULE_TURNPARTS);
    // The block-type trees of the room and tutor editors let only one kind be marked at a time.
    makeSingleChoice(roomPanel, ROOM_BLOCKTYPE);
    makeSingleChoice(roomPanel, ROOM_BLK_DIST_TYPE);
    makeSingleChoice(tutorPanel, TUTOR_BLK_DIST_TYPE);

    // A new session has nothing to save.
    SetCtrlAttribute(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED, 1);

    // The lesson dialog's filter, placement and group controls, and the occupancy panel's lists
    // below, get the selection background.
    for (int control : {SCHEDULE_PROGRAM, SCHEDULE_YEAR, SCHEDULE_ROOM, SCHEDULE_DURATION, SCHEDULE_DAY,
                        SCHEDULE_BEGIN, SCHEDULE_DISPLAYNAME, SCHEDULE_GROUPS})
        setSelectionBackground(schedulePanel, control);
    for (int control : {OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS,
                        OCCUPANCY_ROOMS, OCCUPANCY_TEXTMSG, OCCUPANCY_PERIOD})
        setSelectionBackground(occupancyPanel, control);

    // The main window's legend swatches show the same globals the grid paints with. blockedColor
    // serves code 1 and also both the group and the tutor block swatches.
    SetCtrlVal(workspacePanel, WORKSPACE_OCCUPIED_C, occupiedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_OVEROCCUPIED_C, overOccupiedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_COLOR_1, blockedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_COLOR_2, reservationColor2);
    SetCtrlVal(workspacePanel, WORKSPACE_COLOR_3, reservationColor3);
    SetCtrlVal(workspacePanel, WORKSPACE_COLOR_4, reservationColor4);
    SetCtrlVal(workspacePanel, WORKSPACE_GR_BLOCKED_C, blockedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_TUT_BLOCKED_C, blockedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_TUT_WANTED_C, wantedColor);
    // Tutor block-type item 0 takes blockedColor and item 1 takes wantedColor, the colours of
    // codes 1 and 5.
    SetListItemAttribute(tutorPanel, TUTOR_BLOCKTYPE, 0, ATTR_ITEM_COLOR, blockedColor);
    SetListItemAttribute(tutorPanel, TUTOR_BLOCKTYPE, 1, ATTR_ITEM_COLOR, wantedColor);
    SetCtrlVal(tutorPanel, TUTOR_ALLOCATED_C, occupiedColor);
    SetCtrlVal(tutorPanel, TUTOR_OVERALLOCATED_C, overOccupiedColor);
    // Index i holds the colour of week-grid code i+1. The room editor's list items 0 to 3 and the
    // occupancy panel's four swatches read from this one array, so they cannot drift apart.
    const int roomCodeColors[] = {blockedColor, reservationColor2, reservationColor3, reservationColor4};
    for (int i = 0; i < 4; i++) SetListItemAttribute(roomPanel, ROOM_BLOCKTYPE, i, ATTR_ITEM_COLOR, roomCodeColors[i]);
    SetCtrlVal(roomPanel, ROOM_ALLOCATED_C, occupiedColor);
    SetCtrlVal(roomPanel, ROOM_OVERALLOCATED_C, overOccupiedColor);
    SetCtrlVal(courseSelPanel, COURSE_SEL_ALLOCATED_C, fullyScheduledColor);
    SetCtrlVal(toSchedulePanel, TO_SCH_ALLOCATED_C, fullyScheduledColor);
    const int occupancySwatches[] = {OCCUPANCY_RES_TYPE_1, OCCUPANCY_RES_TYPE_2, OCCUPANCY_RES_TYPE_3,
                                     OCCUPANCY_RES_TYPE_4};
    for (int i = 0; i < 4; i++) SetCtrlVal(occupancyPanel, occupancySwatches[i], roomCodeColors[i]);

    // Limits on how many characters can be typed. For example, a room name stops accepting input
    // at 30.
    SetCtrlAttribute(roomPanel, ROOM_NAME, ATTR_MAX_ENTRY_LENGTH, 30);
    SetCtrlAttribute(tutorPanel, TUTOR_NAME, ATTR_MAX_ENTRY_LENGTH, 40);
    SetCtrlAttribute(tutorPanel, TUTOR_SURNAME, ATTR_MAX_ENTRY_LENGTH, 40);
    SetCtrlAttribute(coursePanel, COURSE_NAME, ATTR_MAX_ENTRY_LENGTH, 100);
    SetCtrlAttribute(groupsGenPanel, GROUPS_GEN_PREFIX, ATTR_MAX_ENTRY_LENGTH, 38);
    // Only the group table's columns 1 and 3 get a limit; the other columns keep the table's own
    // setting.
    SetTableColumnAttribute(groupsPanel, GROUPS_TABLE, 1, ATTR_MAX_ENTRY_LENGTH, 40);
    SetTableColumnAttribute(groupsPanel, GROUPS_TABLE, 3, ATTR_MAX_ENTRY_LENGTH, 20);

    // Fills the unit tables after the panels exist, since it writes into them.
    fillAllUnitTables();

    handRightClicksToProgram(coursePanel, COURSE_TABLE);
    makeSingleChoice(coursePanel, COURSE_EXEC_TYPE);
    makeSingleChoice(coursePanel, COURSE_HRS_DISP_TYPE);
    for (int control : {COURSE_NAME, COURSE_BRANCHES, COURSE_EXEC_TYPE, COURSE_PREREQUISITES})
        setSelectionBackground(coursePanel, control);

    SetTableColumnAttribute(branchesPanel, BRANCHES_TABLE, 1, ATTR_MAX_ENTRY_LENGTH, 60);
    SetTableColumnAttribute(branchesPanel, BRANCHES_TABLE, 2, ATTR_MAX_ENTRY_LENGTH, 16);

    // The proposal asks only for the number of groups.
    int height = 0;
    // The height is read first because the platform only sets absolute heights. A 300-unit panel
    // becomes 240. The group size control is hidden so it does not sit in the strip that was cut
    // off.
    GetPanelAttribute(groupsGenPanel, ATTR_HEIGHT, height);
    SetPanelAttribute(groupsGenPanel, ATTR_HEIGHT, height - 60);
    SetCtrlAttribute(groupsGenPanel, GROUPS_GEN_GROUP_SIZE, ATTR_VISIBLE, 0);
}

// After a failed start nothing half-loaded is left behind, and no handle
// names a panel that is gone.
void discardLoaded() { discardAllPanels(); }

} // namespace

// Handles at or below 0 are skipped but still set to 0. These are ones never loaded, or a failed
// load's negative result. This makes the function safe to call after a partial load, or twice.
void discardAllPanels() {
    for (const StartPanel &p : startPanels) {
        if (*p.handle > 0) DiscardPanel(*p.handle);
        *p.handle = 0;
    }
    for (const StartPanel &m : startMenuBars) {
        if (*m.handle > 0) DiscardMenuBar(*m.handle);
        *m.handle = 0;
    }
}

// Panels come first, then menus, then the first settings. On any failure the function returns -1
// with every handle back at 0.
int loadAllPanels() {
    for (const StartPanel &p : startPanels) {
        *p.handle = loadLangPanel(0, p.file, p.panelId, uiLanguage);
        // The failing row's negative result is cleared by discardLoaded along with everything
        // loaded before it.
        if (*p.handle < 0) {
            discardLoaded();
            return -1;
        }
    }
    for (const StartPanel &m : startMenuBars) {
        *m.handle = loadLangMenuBar(0, m.file, m.panelId, uiLanguage);
        // Unlike the panel check, a menu bar handle of 0 also counts as a failure.
        if (*m.handle <= 0) {
            discardLoaded();
            return -1;
        }
    }
    // Runs only here, after every handle has loaded.
    firstSettings();
    return 0;
}
