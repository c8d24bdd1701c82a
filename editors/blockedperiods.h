// The week table of blocked periods, as the tutor, room and group-block
// editors show it: one week of the editor's 52-week buffer at a time, the
// week slider and the typed week or date, painting codes with the mouse,
// notes typed into the cells in notes mode, and copying the shown week onto
// a range of weeks. One piece of code serves the three editors; each one
// describes its panel in a BlockEditorScreen and forwards its callbacks to
// the block... functions below.
//
// What an editor may rely on:
//  - the table always shows the shown week's grid of the buffer, and every
//    change of the table is read back into that grid at once, so nothing
//    needs saving when the week changes;
//  - nothing here touches a record: loadBlockEditor reads the period lists
//    given, storeBlockEditor writes them only when the planner confirmed;
//  - a wrong week or date is told to the planner and changes nothing;
//  - a paint or a copy that a lesson keeps from a cell says how many cells
//    stay open, in which weeks and days, and why, and lets the planner go
//    back (model/blockplan.h); a plain click, which a double click may
//    follow, is told at the latest when the editor stores;
//  - every callback acts only on its own event and returns 0.
#pragma once

#include <string>
#include <vector>

#include "model/blockedit.h"
#include "model/blockplan.h"

// The controls of an editor's panel that take part (its generated
// constants).
struct BlockPanelControls {
    int table = 0;          // 6 day columns by 30 unit rows
    int notesCheckbox = 0;  // notes mode
    int date = 0;           // typed week or date
    int weekLabel = 0;      // "d.m. - d.m.  (week)"
    int weekSlider = 0;     // the shown week, 1..52
    int distChoice = 0;     // the distribution list (BlockDistribution items)
    int distFrom = 0;       // the chosen range's first week or date
    int distTo = 0;         // its last week or date
    std::vector<int> dimmedInNotesMode;  // legend and block-type controls
};

struct BlockEditorScreen {
    int *panel = nullptr;  // the handle, read at each call (a panel loaded per use changes it)
    BlockPanelControls controls;
    BlockWeekBuffer *buffer = nullptr;
    int *notesMode = nullptr;  // 0 or 1, the editor's own
    // Title of the wrong-week message of the distribution.
    const std::string *distributeTitle = nullptr;
    // The code a click paints now (e.g. from the block-type list).
    int (*paintCode)() = nullptr;
    // Marks the lessons of the week in the table; NULL: no lesson marks.
    void (*markLessons)(int panel, int table, int week) = nullptr;
    // The cells of the week's lessons, those markLessons marks; NULL: none.
    // A paint or a copy leaves a marked cell open and says so.
    std::vector<LessonCells> (*lessonCells)(int week) = nullptr;
    // Further settings at every showing of a week; NULL: none.
    void (*afterShow)() = nullptr;
};

// The date control := "day.month."; then the slider and the week label for
// the week of that date (week 1 when the calendar cannot place it).
void updateDate(int panel, int dateControl, int weekLabelControl, int sliderControl, int day, int month);

// Colours the free cells covered by the lessons with occupiedColor; cells
// that show a code keep it.
void markLessonCells(int panel, int table, const std::vector<LessonCells> &cells);

// Fills the buffer from the two lists and sets the date controls to today.
// The caller shows the week (showBlockWeek) once the rest of its panel is
// filled.
void loadBlockEditor(const BlockEditorScreen &screen, const PeriodGridList *reservations,
                     const PeriodGridList *comments);

// The week the slider shows, 1..52.
int shownBlockWeek(const BlockEditorScreen &screen);

// Shows the shown week: codes and notes, lesson marks, the notes mode's
// dimming and table mode, and the editor's own settings.
void showBlockWeek(const BlockEditorScreen &screen);

// Before an editor stores anything: the cells painted that lessons keep
// open, and that the planner has not been told of yet (a plain click on a
// lesson's cell), are told with a question. 0: nothing to tell, or the
// planner goes on; 1: the planner goes back to the editor.
int confirmCellsLeftOpen(const BlockEditorScreen &screen);

// Compresses the buffer into the two lists (the working copy's). 0; -1
// after telling the planner "RSV_CANNOT_INSERT", the lists unchanged.
int storeBlockEditor(const BlockEditorScreen &screen, PeriodGridList *reservations, PeriodGridList *comments);

// The shared callbacks, given the event and its data.
int blockDateCallback(const BlockEditorScreen &screen, int event);
int blockWeekslideCallback(const BlockEditorScreen &screen, int event);
int blockTableCallback(const BlockEditorScreen &screen, int event, int eventData1, int eventData2);
int blockNotesCallback(const BlockEditorScreen &screen, int event);
int blockDistChoiceCallback(const BlockEditorScreen &screen, int event);
int blockDistributeCallback(const BlockEditorScreen &screen, int event);
