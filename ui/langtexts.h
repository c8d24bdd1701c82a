// The texts of the interface language that the program shows by key:
// every message, question, title, button caption, tool tip and exported
// heading. They come from the message table "lng/lng<N>.ini" (section
// "messages"), are read once at start and live until exit. Each text is held
// in a global named like its key, so code reads `askYesNo(WARNING_TITLE,
// MAIN_DATA_WILL_BE_LOST)`; the two families of day names (Monday to
// Saturday) are arrays of six.
//
// The texts are Windows-1250 like every text inside the program; a key the
// file lacks, or a missing file, leaves the empty text, never a null.
#pragma once

#include <string>

class IniFile;

// The interface language: the number in the names of the message table and
// of the panels' label files. English (2) until start-up reads config.ini.
extern int uiLanguage;

// Length a message text is cut to (the table's values are read into
// buffers of 1024 bytes).
inline constexpr int MESSAGE_TEXT_MAX = 1023;

// Reads "lng/lng<language>.ini" and sets every text. A file that cannot be
// read is not reported: the texts are then all empty. Returns 0 when the
// file was read, -1 when not (callers may ignore it).
int loadMessages(int language);
// Empties every text (at exit).
void freeMessages();
// One key of section "messages": converted from UTF-8 to Windows-1250, cut
// at MESSAGE_TEXT_MAX characters, every "<nl>" turned into a line break.
// A missing key gives the empty text.
void readMessage(const IniFile &ini, std::string &text, const char *key);

// Every key of the table in the order it is read, with the text it fills.
struct MessageKey {
    const char *key;
    std::string *text;
};
extern const MessageKey messageKeys[];
extern const int messageKeyCount;

// Titles and button captions
extern std::string WARNING_TITLE;
extern std::string ERROR_TITLE;
extern std::string DELETE_TITLE;
extern std::string PROMPT_TITLE;
extern std::string CONFIRMATION_TITLE;
extern std::string MESSAGE_TITLE;
extern std::string YES_TEXT;
extern std::string NO_TEXT;
extern std::string CONFIRM_TEXT;
extern std::string CANCEL_TEXT;
extern std::string CLOSE_TEXT;

// Turn editor, room labels, dates, database import, tutors of a turn, adding students
extern std::string AGH_TOO_MANY_GROUPS;
extern std::string AGH_NAME_INPUT;
extern std::string AGH_DISPLAY_MESSAGE_INPUT_TEXT;
extern std::string CMN_SEATS;
extern std::string DTU_WRONG_MONTH;
extern std::string DTU_WRONG_DAY;
extern std::string DTU_WRONG_WEEK;
extern std::string DBI_ERROR_TITLE;
extern std::string DBI_ERROR_MSG;
extern std::string ATU_TOO_MANY_TUTORS;
extern std::string AST_TOO_MANY_STUDENTS;
extern std::string AST_GROUP_FULL;
extern std::string AST_STUDENTS_PLACED;
extern std::string AST_STUDENTS_PLACED_NOT_ALL;
extern std::string AST_GROUPS_FULL;
extern std::string AST_BRANCH_WITHOUT_GROUPS;

// Course screen and the master-data editors
extern std::string ECO_DELETE_TURN_TEXT;
extern std::string ECO_TUTOR_NEEDED;
extern std::string ECO_NO_TUTOR_SELECTED;
extern std::string ECO_APPLY_NEEDED;
extern std::string MAIN_DISCARD_CHANGES;
extern std::string ECO_TOO_MANY_BRANCHES;
extern std::string ECO_DELETE_COURSE_PART_TEXT;
extern std::string EGR_TABLE_TOOLTIP;
extern std::string EPR_DEFAULT_NAME;
extern std::string EPR_DELETE_CHECK_MESSAGE;
extern std::string EPR_SHORTEN_PROGRAM;
extern std::string ERO_NO_NAME;
extern std::string ERO_DELETE_TEXT;
extern std::string ETU_NO_SURNAME;
extern std::string ETU_NO_NAME;

// Lesson dialog and course checks
extern std::string ESC_TURN;
extern std::string ESC_SCHEDULE_GONE;
extern std::string ESC_TOO_MANY_SCHEDULES;
extern std::string ESC_TITLE_NEW;
extern std::string ESC_TITLE_EDIT;
extern std::string ESC_TITLE_EDIT_WEEK;
extern std::string ESC_CONFIRM_NEW;
extern std::string ESC_CONFIRM_EDIT;
extern std::string ESC_OUT_OF_BOUNDS;
extern std::string ESC_ROOM_RESERVED;
extern std::string ESC_TUTOR_BLOCKED;
extern std::string ESC_GROUP_BLOCKED;
extern std::string ESC_ROOM_ALLOCATED;
extern std::string ESC_TUTOR_ALLOCATED;
extern std::string ESC_GROUP_ALLOCATED;
extern std::string ESC_TOO_MANY_HOURS;
extern std::string ESC_TOO_FEW_HOURS;
extern std::string ESC_NO_ROOM_SELECTED;
extern std::string ESC_NO_TURNPART_SELECTED;
extern std::string ESC_TOO_MANY_GROUPS;
extern std::string ESC_TO_WEEK_BEFORE_FROM_WEEK;
extern std::string ESC_COURSE_NAME_EMPTY;
extern std::string ESC_TOO_FEW_BRANCHES_SELECTED;
extern std::string ESC_ADJUST_SCHEDULES;
extern std::string ESC_DELETE_FROM_SCHEDULE;
extern std::string ESC_NO_GROUPS;

// Main window and its dialogs
extern std::string MAIN_CANNOT_DELETE_TUTOR;
extern std::string MAIN_DELETE_TUTOR;
extern std::string MAIN_IS_ALLOCATED_1;
extern std::string MAIN_IS_ALLOCATED_2;
extern std::string MAIN_IS_ALLOCATED_3;
extern std::string MAIN_IS_ALLOCATED_4;
extern std::string MAIN_STUDENT_1;
extern std::string MAIN_STUDENT_2;
extern std::string MAIN_STUDENT_3;
extern std::string MAIN_STUDENT_4;
extern std::string MAIN_WRONG_NUM_OF_STUDENTS;
extern std::string MAIN_TOO_FEW;
extern std::string MAIN_TOO_MANY;
extern std::string MAIN_SAVE_FILE_TITLE;
extern std::string MAIN_LOAD_FILE_TITLE;
extern std::string MAIN_ENTER_BRANCH_CODE;
extern std::string MAIN_ENTER_YEAR;
extern std::string MAIN_PRESERVE_DATA;
extern std::string MAIN_DATA_WILL_BE_LOST;
extern std::string MAIN_DELETE_GROUP;
extern std::string MAIN_TOO_MANY_TUTORS;
extern std::string MAIN_TOO_MANY_GROUPS;
extern std::string MAIN_IMPORT_FINISHED;
extern std::string MAIN_IMPORT_FAILED;
extern std::string MAIN_LOAD_FAILED;
extern std::string MAIN_LOAD_FAILED_EMPTIED;
extern std::string MAIN_START_DOCUMENT_FAILED;
extern std::string MAIN_SAVE_FAILED;
extern std::string MAIN_EXPORT_FAILED;
extern std::string MAIN_ROOM_DATA_FILE_SELECT;
extern std::string MAIN_DELETE_SCHEDULE;
extern std::string MAIN_DELETE_SCHEDULE_THIS_WEEK;
extern std::string MAIN_VIEW_TOOLTIP;
extern std::string MAIN_ROOM_TOOLTIP;
extern std::string MAIN_TUTOR_TOOLTIP;
extern std::string MAIN_GROUP_TOOLTIP;
extern std::string MAIN_TABLE_TOOLTIP;
extern std::string MAIN_TUTOR_ROOM_TABLE_TOOLTIP;
extern std::string MAIN_SCH_COURSE_TOOLTIP;
extern std::string MAIN_SCH_TURNPART_TOOLTIP;
extern std::string MAIN_SCH_ADD_GROUP_TOOLTIP;
extern std::string MAIN_SCH_REMOVE_GROUP_TOOLTIP;
extern std::string MAIN_SCH_ROOM_TOOLTIP;
extern std::string MAIN_NO_TUTORS;
extern std::string MAIN_NO_COURSES;
extern std::string MAIN_NO_ROOMS;
extern std::string MAIN_NO_GROUPS;
extern std::string MAIN_DB_EXP_REWRITE_WARNING;
extern std::string MAIN_YEAR_INPUT;
extern std::string MAIN_GROUP_NOT_FULL;
extern std::string MAIN_GROUP_TOO_FULL;
extern std::string MAIN_GROUP_DELETE_NA;
extern std::string MAIN_DELETE_BRANCH;
extern std::string MAIN_GROUP;
extern std::string MAIN_ALLOCATED_HOURS;
extern std::string MAIN_ALL_HOURS;
extern std::string MAIN_RELEASE_GROUPS;
extern std::string MAIN_RELEASE_ALL_GROUPS;
extern std::string MAIN_NOT_ALLOCATED_TITLE;
extern std::string MAIN_ALL_SCHEDULES_LOCKED;
extern std::string MAIN_ALL_SCHEDULES_UNLOCKED;
extern std::string MAIN_CURRENT_SCHEDULES_LOCKED;
extern std::string MAIN_CURRENT_SCHEDULES_UNLOCKED;
extern std::string MAIN_DELETE_COURSE;
extern std::string MAIN_APPLY_GROUP_CHANGES;
extern std::string MAIN_UNLOCKED_PROCESSES_LOST;
extern std::string MAIN_DB_EXPORT_COMPLETED;
extern std::string MAIN_DB_EXPORT_FAILED;
extern std::string MAIN_COPY;
extern std::string MAIN_MOVE;
extern std::string MAIN_CANNOT_COPY_ON_SELF;
extern std::string MAIN_FULL_DOW[6];

// Semicolon-separated export
extern std::string CSV_YEAR;
extern std::string CSV_LECTURER;
extern std::string CSV_GROUP;
extern std::string CSV_WEEK;
extern std::string CSV_DAY;
extern std::string CSV_TIME;
extern std::string CSV_ROOM;
extern std::string CSV_FROM;
extern std::string CSV_TO;
extern std::string CSV_WEEK_L;
extern std::string CSV_WEEK_L2;
extern std::string CSV_DOW[6];

// Occupancy panel: cell markers and the details message
extern std::string EOC_GROUP_BLOCKED;
extern std::string EOC_TUTOR_BLOCKED;
extern std::string EOC_ROOM_ALLOCATED;
extern std::string EOC_GROUP_ALLOCATED;
extern std::string EOC_TUTOR_ALLOCATED;
extern std::string EOC_DETAIL_DESCRIPTION;
extern std::string EOC_DETAILS_SEPARATOR;
extern std::string EOC_DETAILS;
extern std::string EOC_NO_DETAILS;

// Optimiser, blocked periods, selection lists, room chooser, students
extern std::string OPT_CANCEL_TITLE;
extern std::string OPT_CANCEL_TEXT;
extern std::string OPT_CONTINUE;
extern std::string OPT_CANCEL;
extern std::string OPT_OPTIMIZATION_FINISHED;
extern std::string OPT_TOO_MANY_LESSONS;
extern std::string OPT_LESSONS_WILL_BE_REMOVED;
extern std::string OPT_LESSONS_REMOVED;
extern std::string OPT_MORE_COURSES;
extern std::string OPT_DELETED_COURSE;
extern std::string RSV_CANNOT_INSERT;
extern std::string SEL_PROGRAMS_ALL;
extern std::string SEL_YEAR;
extern std::string SEL_BRANCHES_ALL;
extern std::string SRO_NO_ROOM;
extern std::string STU_YEAR;

// Document reader and writer
extern std::string XMH_SAVING_ROOMS;
extern std::string XMH_SAVING_TUTORS;
extern std::string XMH_SAVING_PROGRAMS;
extern std::string XMH_SAVING_BRANCHES;
extern std::string XMH_SAVING_GROUPS;
extern std::string XMH_SAVING_COURSES;
extern std::string XMH_SAVING_STUDENTS;
extern std::string XMH_SAVING_SCHEDULES;
extern std::string XMH_LOADING_ROOMS;
extern std::string XMH_LOADING_TUTORS;
extern std::string XMH_LOADING_PROGRAMS;
extern std::string XMH_LOADING_BRANCHES;
extern std::string XMH_LOADING_GROUPS;
extern std::string XMH_LOADING_COURSES;
extern std::string XMH_LOADING_STUDENTS;
extern std::string XMH_LOADING_SCHEDULES;
extern std::string XMH_NO_PROGRAMS;
extern std::string XMH_CANT_LOAD_ENCHANCED_FILE;

// Others: room properties and execution types, about, options, student import, mailed timetable
extern std::string RMP_DEFAULT_NAME;
extern std::string RMP_DELETE_CHECK_MESSAGE;
extern std::string RMP_DELETE_USED_MESSAGE;
extern std::string ABO_VERSION_TEXT;
extern std::string ABO_RIGHTS_RESERVED;
extern std::string MSC_DATA_VALIDATION_FAILED;
extern std::string MSC_SAVE_FAILED;
extern std::string TLB_OVERLAP;
extern std::string OBL_MODULAR_PLAN;
extern std::string ESH_IO_ERROR;
extern std::string EML_DUZUDODER;
extern std::string ECO_TURN_PART_COUNT;
extern std::string ECO_TOO_MANY_TURNS;

// Database exchange: limits, statement markers, lessons left out of the export
extern std::string DBI_TUTOR_LIMIT;
extern std::string DBI_STUDENT_LIMIT;
extern std::string DBI_BRANCH_LIMIT;
extern std::string DBI_MARKER_MISMATCH;
extern std::string DBI_LESSONS_SKIPPED;
// Database exchange: progress, timeouts, stop, rows left out
extern std::string DBX_CONNECTING;
extern std::string DBX_CLEARING;
extern std::string DBX_EXPORTING_LISTS;
extern std::string DBX_EXPORTING_TUTORS;
extern std::string DBX_EXPORTING_ROOMS;
extern std::string DBX_EXPORTING_BRANCHES;
extern std::string DBX_EXPORTING_GROUPS;
extern std::string DBX_EXPORTING_COURSES;
extern std::string DBX_EXPORTING_LESSONS;
extern std::string DBX_EXPORTING_STUDENTS;
extern std::string DBX_COMMITTING;
extern std::string DBX_IMPORTING_TUTORS;
extern std::string DBX_IMPORTING_STUDENTS;
extern std::string DBX_IMPORTING_BRANCHES;
extern std::string DBX_IMPORTING_COURSES;
extern std::string DBX_ROWS_READ;
extern std::string DBX_ROWS_READ_ONE;
extern std::string DBX_STOPPING;
extern std::string DBX_NO_ANSWER;
extern std::string DBX_NO_ANSWER_EXPORT;
extern std::string DBX_NO_ANSWER_COMMIT;
extern std::string DBX_NO_ANSWER_IMPORT;
extern std::string DBX_STILL_BUSY;
extern std::string DBX_STOPPED_EXPORT;
extern std::string DBX_STOPPED_IMPORT;
extern std::string DBX_STOPPED_NO_ANSWER;
extern std::string DBI_IMPORT_ADDED;
extern std::string DBI_ROWS_LEFT_OUT;
extern std::string DBI_TEXTS_CUT;
extern std::string DBI_IMPORT_ADDED_ONE;
extern std::string DBI_ROWS_LEFT_OUT_ONE;
extern std::string DBI_ROWS_REPEATED;
extern std::string DBI_ROWS_REPEATED_ONE;
extern std::string DBI_TEXTS_CUT_ONE;
extern std::string DBI_LETTERS_REPLACED;
extern std::string DBI_LETTERS_REPLACED_ONE;
extern std::string DBI_BRANCH_CODES_UNKNOWN;
extern std::string DBI_BRANCH_CODES_UNKNOWN_ONE;
// Students editor and student import
extern std::string STU_DELETE_CHECK_MESSAGE;
extern std::string STU_LIST_FULL;
extern std::string STU_IMPORT_DONE;
extern std::string STU_IMPORT_CUT_NAMES;
extern std::string STU_IMPORT_INVALID_BYTES;
extern std::string STU_IMPORT_BAD_LINE;
extern std::string STU_IMPORT_BAD_NUMBER;
extern std::string STU_IMPORT_FULL;
extern std::string STU_IMPORT_CANNOT_READ;
extern std::string STU_IMPORT_LEFT_OUT;
extern std::string STU_IMPORT_MORE_LEFT_OUT;
extern std::string STU_IMPORT_NO_NUMBER;
extern std::string STU_IMPORT_NEGATIVE_NUMBER;
extern std::string STU_IMPORT_NUMBER_TAKEN;
extern std::string STU_IMPORT_NUMBER_REPEATED;
extern std::string LTR_LOST_QUESTION;
extern std::string LTR_LOST_IN_FIELD;
extern std::string LTR_LOST_IN_ROW;
extern std::string LTR_LOST_MORE;
extern std::string LTR_CHANGE_TEXT;
extern std::string LTR_KEEP_TEXT;
extern std::string STU_IMPORT_LETTERS;
extern std::string STU_IMPORT_LETTERS_ONE;
extern std::string STU_IMPORT_LETTERS_LINE;
extern std::string STU_IMPORT_FIELD_SURNAME;
extern std::string STU_IMPORT_FIELD_NAME;
extern std::string STU_IMPORT_MORE_LETTERS;
extern std::string STU_IMPORT_DONE_ONE;
extern std::string STU_IMPORT_LEFT_OUT_ONE;
extern std::string STU_IMPORT_MORE_LEFT_OUT_ONE;
extern std::string STU_IMPORT_INVALID_BYTES_ONE;
extern std::string STU_IMPORT_BAD_LINE_ONE;
extern std::string STU_IMPORT_BAD_NUMBER_ONE;
extern std::string STU_IMPORT_FULL_ONE;
extern std::string MISC_FILE_DAMAGED;
extern std::string CONFIG_FILE_DAMAGED;

// Study programmes, execution types and school-year settings
extern std::string EPR_TOO_MANY;
extern std::string EXT_DELETE_USED_MESSAGE;
extern std::string SET_SEMESTER_ORDER;
extern std::string SET_YEAR_OUT_OF_RANGE;
// Branch and group editors: limits
extern std::string MAIN_BRANCHES_YEAR_FULL;
extern std::string MAIN_BRANCHES_FULL;
extern std::string MAIN_GROUPS_BRANCH_FULL;
extern std::string MAIN_GROUPS_FULL;
extern std::string MAIN_GEN_GROUPS_RANGE;
// Every editor and import: no new id left
extern std::string MAIN_NO_FREE_ID;
// Weeks and occupancy views
extern std::string VIEW_SKIPPED_LESSONS;
// Tutor and room editors, blocked periods
extern std::string ETU_TOO_MANY_TUTORS;
extern std::string ERO_TOO_MANY_ROOMS;
extern std::string BLK_BAD_SEMESTER_DATES;
extern std::string BLK_NO_WEEKS;
extern std::string BLK_LEFT_OPEN_PAINT;
extern std::string BLK_LEFT_OPEN_COPY;
extern std::string BLK_LEFT_OPEN_STORE;
extern std::string BLK_OPEN_IN_WEEK;
extern std::string BLK_OPEN_IN_WEEKS;
extern std::string BLK_OPEN_MORE;
extern std::string BLK_GO_ON;
extern std::string BLK_GO_BACK;

// Mailing a tutor's timetable
extern std::string EML_PREPARE_FAILED;
extern std::string EML_SEND_FAILED;
extern std::string EML_COMPOSER_FAILED;
extern std::string HLP_NO_MANUAL;
extern std::string HLP_VIEWER_FAILED;
extern std::string HLP_VIEWER_MISSING;
extern std::string MAIN_LOAD_REPORT;
extern std::string MAIN_LOAD_REPORT_EXAMPLE;
extern std::string MAIN_LOAD_REPORT_KINDS;
extern std::string MAIN_LOAD_BEYOND_CAPACITY;
extern std::string MAIN_LOAD_WRONG_ELEMENT;
extern std::string MAIN_LOAD_BAD_NUMBER;
extern std::string MAIN_LOAD_ID_OUT_OF_RANGE;
extern std::string MAIN_LOAD_DUPLICATE_ID;
extern std::string MAIN_LOAD_LESSON_OUTSIDE_GRID;
extern std::string MAIN_LOAD_CUT_TEXT;
extern std::string MAIN_LOAD_INVALID_UTF8;
extern std::string MAIN_LOAD_CHANGED_TEXT;
extern std::string MAIN_LOAD_UNKNOWN_PROPERTY;
extern std::string MAIN_LOAD_PERIOD_DROPPED;
extern std::string MAIN_SAVE_OVER_LOSSY_FILE;
// Course screen: inserting into the timetable
extern std::string ECO_INSERT_UNDER_LESSON_DIALOG;
extern std::string MAIN_LOAD_LESSON_RENUMBERED;
extern std::string MAIN_LOAD_GRID_CELLS;
extern std::string MAIN_LOAD_PERIOD_SHARED;
extern std::string MAIN_LOAD_HOURS_DROPPED;
extern std::string MAIN_LOAD_WEEKS_CHANGED;
extern std::string MAIN_LOAD_TURN_RENUMBERED;
extern std::string MAIN_LOAD_NAMES_NOTHING;
extern std::string MAIN_LOAD_REPEATED_GROUP;
extern std::string MAIN_LOAD_VALUE_REPLACED;
extern std::string MAIN_LOAD_GROUP_TOO_LARGE;
extern std::string MAIN_LOAD_CONTROL_REFERENCE;
extern std::string MAIN_LOAD_PERIOD_BACKWARDS;
extern std::string MAIN_LOAD_NEGATIVE_COUNT;
extern std::string MAIN_LOAD_NOTE_DROPPED;
extern std::string MAIN_LOAD_HOURS_UNREADABLE;
extern std::string MAIN_LOAD_ID_LEAVES_LITTLE_ROOM;
extern std::string MAIN_LOAD_LIST_PIECE_DROPPED;
extern std::string MAIN_LOAD_ID_RENUMBERED;
extern std::string MAIN_LOAD_REPORT_READ_AS;
extern std::string DET_WRONG_HOURS;
extern std::string ECO_WRONG_HOURS_TEXT;
// School-year settings: a date field without day.month
extern std::string SET_DATE_NOT_DAY_MONTH;
extern std::string SET_DATE_AFTER_WEEK_52;

// Main window: stopped optimisation, file name completed on saving, hidden lessons
extern std::string OPT_OPTIMIZATION_STOPPED;
extern std::string MAIN_REPLACE_FILE;
extern std::string MAIN_HIDDEN_LESSONS;

// Rooms and tutors imported from another document; lessons the optimisation left without a place
extern std::string MAIN_IMPORT_ROOMS_QUESTION;
extern std::string MAIN_IMPORT_ROOMS_DONE;
extern std::string MAIN_IMPORT_TUTORS_QUESTION;
extern std::string MAIN_IMPORT_TUTORS_DONE;
extern std::string MAIN_IMPORT_ROOMS_RECORDS;
extern std::string MAIN_IMPORT_ROOMS_PROPERTIES;
extern std::string MAIN_IMPORT_ROOMS_MISSING;
extern std::string MAIN_IMPORT_TUTORS_RECORDS;
extern std::string MAIN_IMPORT_TUTORS_MISSING;
extern std::string MAIN_IMPORT_TUTORS_FILE_SELECT;
extern std::string MAIN_IMPORT_BLOCKS_FILE_SELECT;
extern std::string MAIN_IMPORT_BLOCKS_QUESTION;
extern std::string MAIN_IMPORT_BLOCKS_LEFT_OUT;
extern std::string MAIN_IMPORT_BLOCKS_NO_ROOM;
extern std::string MAIN_IMPORT_BLOCKS_DONE;
extern std::string MAIN_IMPORT_BLOCKS_NOTHING;
extern std::string MAIN_PRINT_FAILED;
extern std::string OPT_LESSONS_NOT_PLACED;
extern std::string OPT_PREDICTION_NOTE;
extern std::string OPT_ALL_LESSONS_PLACED;
