/*
 * Stages the global branch array for editing, split by study programme index and year, and writes
 * it back. distributeBranches fills the slots from branchArray, and branches with no valid
 * programme or year go to a held-aside list. The editing calls add, delete, move, copy and reorder
 * branches inside the staging only, and collectBranches rebuilds branchArray from it. Ids of
 * deleted branches stay in the staging, so new ids drawn from IdClaims avoid them as well as every
 * staged and held-aside id. Returned pointers point into slot vectors and last only until that
 * slot next grows or shrinks.
 */
#include "model/branchstaging.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "model/coursetree.h"
#include "model/map.h"
#include "model/newid.h"

namespace {

int yearIndex(int year)
{
    // Year 1 maps to index 0; year 0, or a year past BRANCH_STAGING_YEARS, gives -1.
    return year >= 1 && year <= BRANCH_STAGING_YEARS ? year - 1 : -1;
}

template <typename F>
void forEachStaged(const BranchStaging &staging, F visit)
{
    for (const auto &program : staging.slots)
        for (const auto &year : program)
            for (const Branch &branch : year)
                visit(branch);
    for (const Branch &branch : staging.heldAside)
        visit(branch);
}

// The year's branches and every branch id a group or a course names, then
// what the editor holds: staged, held aside, deleted.
IdClaims branchIdClaims(const BranchStaging &staging)
{
    // Deleted ids stay claimed, so an id freed in this session is not handed out again before the
    // staging is collected.
    IdClaims claims = yearIdClaims(ID_BRANCH);
    forEachStaged(staging, [&](const Branch &b) { claims.add(b.id); });
    claims.add(staging.deletedBranchIds);
    return claims;
}

std::vector<Branch> *slotOf(BranchStaging &staging, const Branch &branch)
{
    return stagedBranches(staging, branch.program_id, branch.year);
}

// Every programme and year, in the order the branch array is rebuilt.
template <typename F>
void forEachSlot(BranchStaging &staging, F f)
{
    for (auto &program : staging.slots)
        for (auto &year : program)
            f(year);
}

}  // namespace

int branchProgramIndex(int programId)
{
    // Programme id 0 names the no-programme slot at index 0. Any other id must resolve to an index
    // in 1..capacity-1, or the result is -1.
    if (programId == 0)
        return 0;
    int index = getStudyProgramIndexFromId(studyProgramArray, studyProgramCount, programId);
    // Entry 0 is the no-programme entry; only id 0 names it.
    return index >= 1 && index < STUDY_PROGRAM_CAPACITY ? index : -1;
}

std::vector<Branch> *stagedBranches(BranchStaging &staging, int programId, int year)
{
    int program = branchProgramIndex(programId);
    int y = yearIndex(year);
    if (program < 0 || y < 0)
        return nullptr;
    // The vector itself sits in a fixed array and lives as long as the staging, but its elements
    // move as it grows.
    return &staging.slots[program][y];
}

void distributeBranches(BranchStaging &staging)
{
    // Everything is cleared first, deleted ids included, so a second call discards every staged
    // edit.
    forEachSlot(staging, [](std::vector<Branch> &slot) { slot.clear(); });
    staging.heldAside.clear();
    ClearIntList(&staging.deletedBranchIds);
    for (int i = 0; i < branchCount; i++) {
        // Within a slot, branches keep their order from the array.
        std::vector<Branch> *slot = slotOf(staging, branchArray[i]);
        (slot != nullptr ? *slot : staging.heldAside).push_back(branchArray[i]);
    }
}

int collectBranches(BranchStaging &staging)
{
    // The count is checked before any write, so a -1 leaves branchArray and branchCount as they
    // were.
    if (countStagedBranches(staging) > BRANCH_CAPACITY)
        return -1;
    int filled = 0;
    int count = 0;
    // Staged branches are written in slot order, programme index first and then year. A branch
    // with an empty code gets its id as decimal text, e.g. id 42 gets code 42, and filled becomes
    // 1.
    auto put = [&](const Branch &branch) {
        Branch *target = &branchArray[count++];
        copyBranch(target, &branch);
        if (target->code[0] == '\0') {
            char code[BRANCH_CODE_LENGTH + 1];
            std::snprintf(code, sizeof code, "%d", target->id);
            setFixedText(target->code, code);
            filled = 1;
        }
    };
    forEachSlot(staging, [&](std::vector<Branch> &slot) {
        for (const Branch &branch : slot)
            put(branch);
    });
    // Held aside means unchanged: not even an empty code is filled in.
    for (const Branch &branch : staging.heldAside)
        copyBranch(&branchArray[count++], &branch);
    // Entries past the new count that held branches before are reset, so nothing of a deleted
    // branch stays in the array.
    for (int i = count; i < branchCount; i++)
        initBranch(&branchArray[i]);
    branchCount = count;
    // Returns 1 when some code was filled in and 0 otherwise.
    return filled;
}

int countStagedBranches(const BranchStaging &staging)
{
    std::size_t count = staging.heldAside.size();
    for (const auto &program : staging.slots)
        for (const auto &year : program)
            count += year.size();
    return static_cast<int>(count);
}

int checkBranchRoom(const BranchStaging &staging, int programId, int year, int added)
{
    int program = branchProgramIndex(programId);
    int y = yearIndex(year);
    if (program < 0 || y < 0)
        return BRANCH_NO_SLOT;
    // Checks run in this order: a slot with 2 free places asked for 3 reports the programme-year
    // limit even when the array would still fit.
    if (static_cast<int>(staging.slots[program][y].size()) + added > BRANCHES_PER_PROGRAM_YEAR)
        return BRANCH_ROOM_PROGRAM_YEAR_FULL;
    if (countStagedBranches(staging) + added > BRANCH_CAPACITY)
        return BRANCH_ROOM_ARRAY_FULL;
    return BRANCH_ROOM_OK;
}

int nextStagedBranchId(const BranchStaging &staging)
{
    // The claims are rebuilt from the staging on every call, so beyond the year's own claims an id
    // counts as taken only once a branch carrying it is staged, held aside or deleted.
    return branchIdClaims(staging).take();
}

int nextStagedBranchOrder(const BranchStaging &staging)
{
    int largest = 0;
    // With no branch staged, the first order is 1.
    forEachStaged(staging, [&](const Branch &b) { largest = std::max(largest, b.order); });
    // A document may hold an order at INT_MAX: the new branch goes last
    // beside it rather than wrap to the front.
    return largest < INT_MAX ? largest + 1 : INT_MAX;
}

Branch *newBranchRecord(BranchStaging &staging, int programId, int year)
{
    // Room is checked with the same programme and year as the slot lookup below, so that slot
    // pointer is never null.
    if (checkBranchRoom(staging, programId, year, 1) != BRANCH_ROOM_OK)
        return nullptr;
    const int id = nextStagedBranchId(staging);
    if (id == NO_FREE_ID)
        return nullptr;
    Branch branch;
    branch.id = id;
    branch.order = nextStagedBranchOrder(staging);
    branch.program_id = programId;
    branch.year = year;
    std::vector<Branch> *slot = stagedBranches(staging, programId, year);
    slot->push_back(branch);
    // The next branch added to this slot invalidates the returned pointer.
    return &slot->back();
}

Branch *findBranchInProgramYear(BranchStaging &staging, int programId, int year, int branchId)
{
    int y = yearIndex(year);
    if (y < 0)
        return nullptr;
    int first = 0;
    int last = STUDY_PROGRAM_CAPACITY - 1;
    // Programme id 0 here searches this year's slot of every programme index. In stagedBranches, 0
    // means the no-programme slot alone. The first match in index order is returned.
    if (programId != 0) {
        first = last = branchProgramIndex(programId);
        if (first < 0)
            return nullptr;
    }
    for (int p = first; p <= last; p++)
        for (Branch &branch : staging.slots[p][y])
            if (branch.id == branchId)
                return &branch;
    return nullptr;
}

std::vector<Branch *> branchTableRows(BranchStaging &staging, int programId, int year)
{
    std::vector<Branch *> rows;
    int y = yearIndex(year);
    if (y < 0)
        return rows;
    if (programId != 0) {
        std::vector<Branch> *slot = stagedBranches(staging, programId, year);
        if (slot == nullptr)
            return rows;
        for (Branch &branch : *slot)
            rows.push_back(&branch);
    } else {
        // For id 0, only indexes of existing programmes are listed, bounded by the slot array.
        int programs = std::min(studyProgramCount, STUDY_PROGRAM_CAPACITY);
        for (int p = 0; p < programs; p++)
            for (Branch &branch : staging.slots[p][y])
                rows.push_back(&branch);
    }
    // The sort is stable, so rows with equal order keep slot order, lower programme index first.
    std::stable_sort(rows.begin(), rows.end(), [](const Branch *a, const Branch *b) { return a->order < b->order; });
    return rows;
}

int deleteStagedBranch(BranchStaging &staging, int programId, int year, int branchId)
{
    std::vector<Branch> *slot = stagedBranches(staging, programId, year);
    if (slot == nullptr)
        return -1;
    auto found = std::find_if(slot->begin(), slot->end(), [&](const Branch &b) { return b.id == branchId; });
    if (found == slot->end())
        return -1;
    slot->erase(found);
    // The id stays claimed until distributeBranches runs again.
    AddToIntListIN(&staging.deletedBranchIds, branchId);
    return 0;
}

int swapBranchOrder(BranchStaging &staging, int programId, int year, const std::vector<int> &rowIds, int row,
                    int other)
{
    int rows = static_cast<int>(rowIds.size());
    if (row < 0 || other < 0 || row >= rows || other >= rows)
        return -1;
    // All ids are looked up before any order changes, so a -1 leaves every order as it was.
    std::vector<Branch *> branches;
    for (int id : rowIds) {
        Branch *branch = findBranchInProgramYear(staging, programId, year, id);
        if (branch == nullptr)
            return -1;
        branches.push_back(branch);
    }
    // Orders are first made strictly rising down the rows, raising only those not above the row
    // before; otherwise swapping two equal orders would move nothing. Example: orders 5, 5, 3
    // become 5, 6, 7, and swapping rows 0 and 2 then gives 7, 6, 5.
    for (int r = 1; r < rows; r++)
        if (branches[r]->order <= branches[r - 1]->order)
            branches[r]->order = branches[r - 1]->order + 1;
    std::swap(branches[row]->order, branches[other]->order);
    return 0;
}

int moveStagedBranches(BranchStaging &staging, int fromProgramId, int fromYear, int toProgramId, int toYear,
                       const std::vector<int> &branchIds)
{
    std::vector<Branch> *from = stagedBranches(staging, fromProgramId, fromYear);
    std::vector<Branch> *to = stagedBranches(staging, toProgramId, toYear);
    if (from == nullptr || to == nullptr)
        return BRANCH_NO_SLOT;
    if (from == to)
        return BRANCH_SAME_PLACE;
    // Moving keeps the array's count; only the target's own limit can refuse.
    int moving = 0;
    // Ids not found in the source slot count for nothing here and are skipped below.
    for (int id : branchIds)
        moving += std::count_if(from->begin(), from->end(), [&](const Branch &b) { return b.id == id; }) > 0;
    if (static_cast<int>(to->size()) + moving > BRANCHES_PER_PROGRAM_YEAR)
        return BRANCH_ROOM_PROGRAM_YEAR_FULL;
    for (int id : branchIds) {
        auto found = std::find_if(from->begin(), from->end(), [&](const Branch &b) { return b.id == id; });
        if (found == from->end())
            continue;
        Branch moved = *found;
        moved.program_id = toProgramId;
        moved.year = toYear;
        from->erase(found);
        // A moved branch keeps its id and order and goes to the end of the target, in the order of
        // branchIds.
        to->push_back(moved);
    }
    return BRANCH_ROOM_OK;
}

int copyStagedBranches(BranchStaging &staging, int fromProgramId, int fromYear, int toProgramId,
                       const std::vector<int> &toYears, const std::vector<int> &branchIds)
{
    std::vector<Branch> *from = stagedBranches(staging, fromProgramId, fromYear);
    if (from == nullptr)
        return BRANCH_NO_SLOT;
    // Sources are copied out by value because newBranchRecord may push into this same slot when a
    // target equals the source, and the vector's elements would then move.
    std::vector<Branch> sources;
    for (int id : branchIds) {
        auto found = std::find_if(from->begin(), from->end(), [&](const Branch &b) { return b.id == id; });
        if (found != from->end())
            sources.push_back(*found);
    }
    int added = static_cast<int>(sources.size());
    // Every target year must take all its copies, and the array all of them.
    for (int year : toYears) {
        // A year listed twice in toYears takes the copies twice: with 3 sources and year 2 listed
        // twice, year 2 needs room for 6.
        int perYear = added * static_cast<int>(std::count(toYears.begin(), toYears.end(), year));
        int room = checkBranchRoom(staging, toProgramId, year, perYear);
        if (room != BRANCH_ROOM_OK)
            return room;
    }
    if (countStagedBranches(staging) + added * static_cast<int>(toYears.size()) > BRANCH_CAPACITY)
        return BRANCH_ROOM_ARRAY_FULL;
    // Every copy must get an id before the first is made: the rule hands
    // them out in this same order as the copies are made.
    {
        IdClaims claims = branchIdClaims(staging);
        // The claims here are a local copy. Taking from them only checks that enough ids exist; it
        // reserves nothing in the staging.
        for (int n = added * static_cast<int>(toYears.size()); n > 0; n--)
            if (claims.take() == NO_FREE_ID)
                return BRANCH_NO_FREE_ID;
    }
    for (const Branch &source : sources) {
        for (int year : toYears) {
            Branch *copy = newBranchRecord(staging, toProgramId, year);
            if (copy == nullptr)
                return BRANCH_ROOM_ARRAY_FULL;  // checked above; cannot happen
            setFixedText(copy->name, source.name);
            setFixedText(copy->code, source.code);
            copy->students = source.students;
            // Each copy gets a new id and an order after every staged branch from newBranchRecord,
            // takes the source's name, code and students, and starts with no groups. Copies are
            // made source by source, and year by year within each source.
            copy->groups = 0;
        }
    }
    return BRANCH_ROOM_OK;
}

int studentsPerGroup(const Branch &branch)
{
    // No groups, or no students, gives 0 instead of dividing by zero or going negative.
    if (branch.groups <= 0)
        return 0;
    if (branch.students <= 0)
        return 0;
    // Rounds up: 25 students in 4 groups give (25 + 3) / 4 = 7.
    return (branch.students + branch.groups - 1) / branch.groups;
}
