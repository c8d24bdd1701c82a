// Study programmes as the programmes editor rewrites them, and what goes
// with a programme, a branch or a group when it is deleted.
//
// The cascades leave no id that names nothing behind them: a deleted group
// leaves every turn part and every student; a deleted branch leaves every
// course (a course of that branch alone goes, with its lessons) and its
// groups go; a deleted course leaves every student's course list. Students
// themselves stay: they name their branch by code and year, which may name
// no branch.
#pragma once

#include <string>
#include <vector>

// One row of the programmes editor's table.
struct ProgramRow {
    std::string name;
    int years = 4;
    std::string code;  // empty: the programme has no code
    int id = 0;
};

// The most rows the table may hold: the array's entries less the
// no-programme entry 0.
constexpr int MAX_PROGRAM_ROWS = 31;
constexpr int MIN_PROGRAM_YEARS = 1;
constexpr int MAX_PROGRAM_YEARS = 9;

// Years of study kept within 1..9.
int clampProgramYears(int years);

// The id of a new row of the editor, by the one rule of model/newid.h:
// above every programme id stored, every id a branch still names and every
// id handed out (and so noted) or deleted earlier in this run; NO_FREE_ID
// when there is none.
int firstFreeProgramId();
void noteProgramIdIssued(int id);
// The mark belongs to the year: cleared where another year replaces it.
void forgetProgramIdsIssued();

// The cascades (0, or -1 when no record has the id).
int deleteGroupCascade(int groupId);
int deleteBranchGroupsAndBranch(int branchId);
int deleteBranchCascade(int branchId);
int deleteProgramCascade(int programId);

// Confirming the table: programmes without a row are deleted with their
// cascade, the array is rewritten in row order (entry 0 kept), and branches
// of years a programme no longer has are deleted with their groups. -1 and
// nothing changed when the rows would not fit the array.
int applyProgramRows(const std::vector<ProgramRow> &rows);
