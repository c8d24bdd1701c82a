// The document open in the main window: its path, its saved state and the
// commands of the file and data menus that create, load, save, import and
// export documents.
//
// The saved state is the dimmed state of WORKSPACE_SAVE: dimmed means
// nothing would be lost, enabled means the document holds changes not yet
// in its file. Every confirmed change of data the document holds ends with
// setDocumentModified(1).
#pragma once

#include <string>

// Path of the open document; empty for a new, untitled one. Like every path
// it is the file system's UTF-8, converted only where it is shown
// (pathForDisplay), never Windows-1250.
extern std::string currentFilePath;

// The planner's reason to look: what failed, then the path (when there is
// one, as far as Windows-1250 can show it) after an empty line, then why (when known) on a line of its own, cut
// to its first whyLength characters and "..." when longer.
std::string failureText(const std::string &what, const std::string &path, const std::string &why,
                        std::size_t whyLength = 300);

void setDocumentModified(int modified);
// 1 when WORKSPACE_SAVE is enabled (the document holds unsaved changes).
int isDocumentModified();
// "Tulvo Duzudoder 3.0", then " - " and the path when there is one.
std::string mainTitleText(const std::string &path);
void setMainTitle(const std::string &path);

// Saves under currentFilePath, asking for a name first when it is empty.
// 0 saved, 1 the planner cancelled the chooser, -1 the save failed (the
// planner has been told; the document stays modified).
int saveXmlFile();
// The path a save writes to: ".xml" added when the chosen file name has no
// extension ("year" and "year." give "year.xml"; "year.bak" stays).
std::string withDocumentExtension(const std::string &path);
// The same with any extension (given without its dot); the export adds "csv".
std::string withExtension(const std::string &path, const std::string &extension);
// Writes the document to currentFilePath. 0, or -1 after telling the
// planner. Over a file that was opened with losses the planner is asked
// first (unless `askOverLossyFile` is 0): 1 when the answer was no.
int saveXmlToCurrentFile(int askOverLossyFile = 1);

// How loadDocument tells a failure: not at all, as the load command, or as
// start-up (where no document was open before).
inline constexpr int LOAD_SILENT = 0;
inline constexpr int LOAD_REPORT = 1;
inline constexpr int LOAD_AT_START = 2;
// Reads the document at `path` as the open document (the load command after
// its chooser; start-up reads the start document the same way). 0, or -1
// when it is not a readable document: the planner is told (unless
// LOAD_SILENT) what is open now. A file that does not parse leaves the open
// document as it was; one that parses but cannot be read leaves an empty,
// untitled year, which no save can write over `path`.
int loadDocument(const std::string &path, int report);

// An empty, untitled and saved year in the window (start-up without its
// start document).
void startEmptyDocument();
// What belongs to the year being replaced and must not reach the next one
// (ids handed out, choices naming its records); every command that replaces
// the year calls it.
void forgetStateOfReplacedYear();

void NewFileCallback(int menuBar, int menuItem, void *callbackData, int panel);
void LoadXmlCallback(int menuBar, int menuItem, void *callbackData, int panel);
void SaveXmlCallback(int menuBar, int menuItem, void *callbackData, int panel);
void SaveAsXmlCallback(int menuBar, int menuItem, void *callbackData, int panel);
void ImportBlocksCallback(int menuBar, int menuItem, void *callbackData, int panel);
void ImportRoomsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void ImportTutorsFromFileCallback(int menuBar, int menuItem, void *callbackData, int panel);
void CSVExportCallback(int menuBar, int menuItem, void *callbackData, int panel);
int SaveButtonCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// The headings of the semicolon export in the interface language (the export
// command and the mailed tutor file use the same).
struct CsvTexts;
CsvTexts csvMessageTexts();

// Writes the branch export of the whole timetable to `path` (a file there is
// replaced only by a complete export). 0, or -1 with `error` saying why.
int exportCsvFile(const std::string &path, std::string *error);
