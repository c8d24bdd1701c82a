// The branch editor's working copy of every branch, sorted by programme and
// year of study, and the changes the editor makes to it: new branches,
// deletions, order, moving and copying to another programme and year.
// Nothing here touches the branch array until collectBranches writes the
// copy back on confirmation; dropping the copy leaves the year as it was.
//
// What callers may rely on:
//  - a new branch id lies above every branch id that is staged, held aside,
//    deleted while the editor is open, stored, or still named by a course or
//    a group, so no record ever comes to name a branch it did not mean;
//  - every change that adds branches is refused, with nothing changed, when
//    it would put more than BRANCHES_PER_PROGRAM_YEAR branches into one
//    programme and year or more than BRANCH_CAPACITY into the branch array;
//  - a branch whose programme is unknown or whose year lies outside
//    1..BRANCH_STAGING_YEARS (possible in a document from elsewhere) is held
//    aside, never shown or indexed, and written back unchanged.
#pragma once

#include <vector>

#include "model/intlist.h"
#include "model/records.h"

constexpr int BRANCH_STAGING_YEARS = 9;
constexpr int BRANCHES_PER_PROGRAM_YEAR = 250;

struct BranchStaging {
    // By programme index (position in the programme array; programme id 0,
    // the no-programme entry, is index 0) and year - 1, in slot order.
    std::vector<Branch> slots[STUDY_PROGRAM_CAPACITY][BRANCH_STAGING_YEARS];
    std::vector<Branch> heldAside;
    IntList deletedBranchIds{};  // deleted since the editor opened

    BranchStaging() = default;
    BranchStaging(const BranchStaging &) = delete;
    BranchStaging &operator=(const BranchStaging &) = delete;
    ~BranchStaging() { DiscardIntList(&deletedBranchIds); }
};

// Results of the checks and changes that add branches.
enum {
    BRANCH_ROOM_OK = 0,
    BRANCH_ROOM_PROGRAM_YEAR_FULL = -1,  // the target programme and year would pass its limit
    BRANCH_ROOM_ARRAY_FULL = -2,         // the branch array would pass its capacity
    BRANCH_NO_SLOT = -3,                 // no such programme, or a year outside 1..9
    BRANCH_SAME_PLACE = -4,              // moving onto the shown programme and year
    BRANCH_NO_FREE_ID = -5,              // every id up to the reader's limit is held or named
};

// Index of a programme id in the programme array (id 0: index 0), or -1.
int branchProgramIndex(int programId);

// The staged branches of a programme and year (1..9), or NULL when there is
// no such slot.
std::vector<Branch> *stagedBranches(BranchStaging &staging, int programId, int year);

// Empties the staging (deleted ids included) and fills it from the branch
// array in array order.
void distributeBranches(BranchStaging &staging);
// Rebuilds the branch array: programme index 0..31, year 1..9, slot order,
// then the branches held aside. An empty code becomes the branch's id as
// text. 1 when any code was filled in so, else 0; -1 when the staging holds
// more branches than the array can (nothing is written then).
int collectBranches(BranchStaging &staging);

// Staged and held-aside branches together.
int countStagedBranches(const BranchStaging &staging);
// Whether `added` more branches fit into the programme and year: one of the
// BRANCH_ROOM_ / BRANCH_NO_SLOT results.
int checkBranchRoom(const BranchStaging &staging, int programId, int year, int added);

// The id of the next new branch (model/newid.h), or NO_FREE_ID.
int nextStagedBranchId(const BranchStaging &staging);
int nextStagedBranchOrder(const BranchStaging &staging);

// A new empty branch (no name or code, 0 students and groups) appended to
// the programme's and year's slots with the next id and order; NULL, with
// nothing changed, when checkBranchRoom refuses one more.
Branch *newBranchRecord(BranchStaging &staging, int programId, int year);

// The staged branch with the id in that programme's and year's slots; with
// programme id 0 in every programme's slots of that year. NULL when absent.
Branch *findBranchInProgramYear(BranchStaging &staging, int programId, int year, int branchId);

// The rows of the branch table: the staged branches of the programme and
// year (programme id 0: of every programme, programme by programme) by
// ascending order, equal orders in the order they were taken.
std::vector<Branch *> branchTableRows(BranchStaging &staging, int programId, int year);

// Takes the branch out of its slots and notes its id as deleted. 0, or -1
// when the programme and year hold no such branch.
int deleteStagedBranch(BranchStaging &staging, int programId, int year, int branchId);

// Swaps the order of the branches with ids rowIds[row] and rowIds[other]
// (the table's rows top down). Rows of equal order could not move, so the
// rows are first given strictly rising orders, keeping every order that
// already rises. 0, or -1 for a row outside the list or an unknown id.
int swapBranchOrder(BranchStaging &staging, int programId, int year, const std::vector<int> &rowIds, int row,
                    int other);

// Moves the branches (ids) of the shown programme and year to another
// programme and year, each keeping its id and order. BRANCH_ROOM_OK, or a
// refusal with nothing moved.
int moveStagedBranches(BranchStaging &staging, int fromProgramId, int fromYear, int toProgramId, int toYear,
                       const std::vector<int> &branchIds);
// Copies the branches (ids) of the shown programme and year into each of
// the target programme's years: new id and order, name, code and students
// taken, no groups. BRANCH_ROOM_OK, or a refusal with nothing copied.
int copyStagedBranches(BranchStaging &staging, int fromProgramId, int fromYear, int toProgramId,
                       const std::vector<int> &toYears, const std::vector<int> &branchIds);

// Students per group, rounded up; 0 without groups.
int studentsPerGroup(const Branch &branch);
