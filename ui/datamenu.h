// The database commands of the main window's Data menu: the four imports
// (tutors, branches, courses, students) and the export. Each connects,
// runs the exchange of storage/dbimport.h or storage/dbexport.h, disconnects
// and tells the planner how it went; the retry question of a failed
// statement is asked through the hook installed here. The exchange runs on
// a thread of its own behind the progress window (ui/dbprogress.h), whose
// Stop button ends it; a database that does not answer within the
// settings' timeout is given up (storage/dbworker.h).
//
// The values the import statements' '?' markers receive: the school year's
// first calendar year (students, branches), and for the courses that year
// and the next one (the second also goes to "import_course_branches").
#pragma once

// Registers the menu callbacks and installs the exchange's question hook.
void registerDataMenuCallbacks();

void DbImportTutorsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DbImportBranchesCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DbImportCoursesCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DbImportStudentsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DbExportCallback(int menuBar, int menuItem, void *callbackData, int panel);

struct DbImportReport;

// "MESSAGE_TITLE" / "MAIN_IMPORT_FINISHED" with the number of records added
// and the rows left out, repeating a key, cut or with letters replaced, or "ERROR_TITLE" / "MAIN_IMPORT_FAILED" for
// a negative result.
void showImportResult(int result, const DbImportReport &report);
