// The panels and popup menus that live for the whole run: loaded once at
// start by loadAllPanels, in this order, each shown and hidden as needed.
#pragma once

extern int workspacePanel;        // "workspace.uir" WORKSPACE: the main window
extern int tutorPanel;            // "izvajalec.uir" TUTOR: tutor editor
extern int roomPanel;             // "prostor.uir" ROOM: room editor
extern int tutorSelPanel;         // "izberi_izvajalec.uir" TUTOR_SEL: tutor list
extern int courseSelPanel;        // "izberi_predmet.uir" COURSE_SEL: course list
extern int roomSelPanel;          // "izberi_prostor.uir" ROOM_SEL: room list
extern int groupsPanel;           // "skupine.uir" GROUPS: group editor
extern int schedulePanel;         // "urnik.uir" SCHEDULE: lesson dialog
extern int groupsGenPanel;        // "gen_skup.uir" GROUPS_GEN: group proposal
extern int occupancyPanel;        // "zasedenost.uir" OCCUPANCY: occupancy panel
extern int addStudentPanel;       // "dodaj_student.uir" ADD_STUD: students of a group
extern int programSelPanel;       // "izberi_program.uir" PROGRAMSEL: programme chooser
extern int printHelpPanel;        // "printhelp.uir" PRINTHELP: print panel, Monday to Friday
extern int printHelpSatPanel;     // "printhelpwsat.uir" PRINTHELPS: print panel with Saturday
extern int addTutorPanel;         // "dodaj_izvajalec.uir" ADD_TUTOR: tutors of a turn
extern int addBranchPanel;        // "dodaj_smer.uir" ADD_BRANCH: branches of a course
extern int toSchedulePanel;       // "to_schedule.uir" TO_SCH: turn part to insert
extern int groupDetailPanel;      // "group_details.uir" GRP_DETAIL: groups of a turn
extern int simpleCourseSelPanel;  // "simplecoursesel.uir" SMPLCRSSEL: courses to add to a branch
extern int coursePanel;           // "course_screen.uir" COURSE: course screen
extern int branchesPanel;         // "smeri.uir" BRANCHES: branch editor

extern int occupancyPopupMenu;     // POPUPMENU of "zasedenost.uir": the occupancy table's menu
extern int schedulePopupMenu;      // MAINPMENU of "workspace.uir": the grid's context menu
extern int multiSchedulePopupMenu; // AUXPMENU of "workspace.uir": the pick menu, rebuilt per use

// Loads the panels and the popup menus in the interface language and gives
// them their first settings. 0, or -1 at the first panel or menu bar that
// cannot be loaded (the loader has told the planner).
int loadAllPanels();
// Discards every panel and popup menu loadAllPanels loaded; each handle is
// 0 afterwards. Loading them again starts from the panel files.
void discardAllPanels();
