/*
 * Keeps the group editor's staged copies of the group array, one vector per branch position plus a
 * held-aside list for groups of unknown branches or programmes. distributeGroups fills the
 * staging, and the edit calls (new, delete, generate) change only these vectors and the deleted-id
 * list. New ids come from IdClaims built over the year and everything staged or deleted, so a
 * deleted id is never reused. commitGroupChanges then rebuilds groupArray in programme, year and
 * branch order, recounts each branch's groups and strips deleted ids from courses and students.
 * The staging must be filled before any lookup, because branch positions index byBranch.
 */
#include "model/groupstaging.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "model/branchstaging.h"
#include "model/coursetree.h"
#include "model/map.h"
#include "model/newid.h"
#include "model/studentgroups.h"

namespace {

// A staged record of its own: same fields and lists, no optimiser scratch.
Group stagedCopy(const Group &source)
{
    Group copy;
    copyGroup(&copy, &source);
    // The staged copy and the records written back at commit never carry a week grid pointer.
    copy.weekGrid = nullptr;
    return copy;
}

// A branch whose programme the programme array does not know has no place
// in the staging: its groups are held aside.
int branchStagingPosition(int branchId)
{
    int position = getBranchIndexFromId(branchArray, branchCount, branchId);
    // -1 both for an unknown branch id and for a branch whose programme index is unknown;
    // distributeGroups sends such groups to heldAside, and stagedGroupsOfBranch returns null for
    // them.
    if (position < 0 || branchProgramIndex(branchArray[position].program_id) < 0)
        return -1;
    return position;
}

template <typename F>
void forEachGroup(const GroupStaging &staging, F visit)
{
    for (const auto &branch : staging.byBranch)
        for (const Group &group : branch)
            visit(group);
    for (const Group &group : staging.heldAside)
        visit(group);
}

// Branch positions in the order the group array is rebuilt: programme
// index, year, position.
std::vector<int> branchesInCollectOrder(const GroupStaging &staging)
{
    std::vector<int> positions;
    // byBranch was sized when the staging was filled, so taking the smaller count keeps both
    // branchArray[i] and byBranch[i] in range.
    int known = std::min(branchCount, static_cast<int>(staging.byBranch.size()));
    for (int i = 0; i < known; i++)
        if (branchProgramIndex(branchArray[i].program_id) >= 0)
            positions.push_back(i);
    // stable_sort keeps branch-array order among branches of the same programme index and year,
    // which gives the position tiebreak that commitGroupChanges promises.
    std::stable_sort(positions.begin(), positions.end(), [](int a, int b) {
        int pa = branchProgramIndex(branchArray[a].program_id);
        int pb = branchProgramIndex(branchArray[b].program_id);
        if (pa != pb)
            return pa < pb;
        return branchArray[a].year < branchArray[b].year;
    });
    return positions;
}

}  // namespace

void initGroupsByBranch(GroupStaging &staging)
{
    staging.byBranch.clear();
    staging.heldAside.clear();
    ClearIntList(&staging.deletedGroupIds);
}

void distributeGroups(GroupStaging &staging)
{
    initGroupsByBranch(staging);
    // A negative branchCount gives no slots, so every group then goes to heldAside.
    staging.byBranch.resize(static_cast<std::size_t>(std::max(branchCount, 0)));
    for (int i = 0; i < groupCount; i++) {
        int position = branchStagingPosition(groupArray[i].branch_id);
        if (position >= 0)
            staging.byBranch[position].push_back(stagedCopy(groupArray[i]));
        else
            staging.heldAside.push_back(stagedCopy(groupArray[i]));
    }
}

std::vector<Group> *stagedGroupsOfBranch(GroupStaging &staging, int branchId)
{
    int position = branchStagingPosition(branchId);
    // A branch that sits at a position added after the staging was filled has no slots.
    if (position < 0 || position >= static_cast<int>(staging.byBranch.size()))
        return nullptr;
    return &staging.byBranch[position];
}

const std::vector<Group> *stagedGroupsOfBranch(const GroupStaging &staging, int branchId)
{
    int position = branchStagingPosition(branchId);
    if (position < 0 || position >= static_cast<int>(staging.byBranch.size()))
        return nullptr;
    return &staging.byBranch[position];
}

Group *findStagedGroup(GroupStaging &staging, int groupId)
{
    // Only byBranch is searched, so held-aside groups can never be found here and edited.
    for (auto &branch : staging.byBranch)
        for (Group &group : branch)
            if (group.id == groupId)
                return &group;
    return nullptr;
}

int countStagedGroups(const GroupStaging &staging)
{
    int count = 0;
    forEachGroup(staging, [&](const Group &) { count++; });
    return count;
}

int checkGroupRoom(const GroupStaging &staging, int branchId, int added)
{
    const std::vector<Group> *slots = stagedGroupsOfBranch(staging, branchId);
    if (slots == nullptr)
        return GROUP_NO_BRANCH;
    if (static_cast<int>(slots->size()) + added > GROUPS_PER_BRANCH)
        return GROUP_ROOM_BRANCH_FULL;
    // The whole count includes held-aside groups, since commitGroupChanges writes those back to
    // the same array.
    if (countStagedGroups(staging) + added > GROUP_CAPACITY)
        return GROUP_ROOM_ARRAY_FULL;
    return GROUP_ROOM_OK;
}

int groupRoomLeft(const GroupStaging &staging, int branchId)
{
    const std::vector<Group> *slots = stagedGroupsOfBranch(staging, branchId);
    if (slots == nullptr)
        return 0;
    // The smaller of the branch's room and the array's room; for example, a branch with 7 of 10
    // groups but only 2 array places left gives 2.
    int left = std::min(GROUPS_PER_BRANCH - static_cast<int>(slots->size()),
                        GROUP_CAPACITY - countStagedGroups(staging));
    return std::max(left, 0);
}

// The year's groups and every group id a student or a turn part names, then
// what the editor holds: staged, held aside, deleted.
IdClaims groupIdClaims(const GroupStaging &staging)
{
    // Held-aside and deleted ids are claimed too, so a new id never equals one that a student,
    // turn part or later commit might still meet.
    IdClaims claims = yearIdClaims(ID_GROUP);
    forEachGroup(staging, [&](const Group &group) { claims.add(group.id); });
    claims.add(staging.deletedGroupIds);
    return claims;
}

int nextStagedGroupId(const GroupStaging &staging)
{
    return groupIdClaims(staging).take();
}

Group *newGroupRecord(GroupStaging &staging, int branchId)
{
    // Both refusals return before anything is added, so the staging stays unchanged.
    if (checkGroupRoom(staging, branchId, 1) != GROUP_ROOM_OK)
        return nullptr;
    int id = nextStagedGroupId(staging);
    if (id == NO_FREE_ID)
        return nullptr;
    std::vector<Group> *slots = stagedGroupsOfBranch(staging, branchId);
    // emplace_back may reallocate the branch's vector, so pointers returned earlier for this
    // branch are valid only until its slots change again.
    slots->emplace_back();
    Group &group = slots->back();
    group.id = id;
    group.branch_id = branchId;
    return &group;
}

int removeGroupFromArray(std::vector<Group> &slots, int groupId)
{
    auto found = std::find_if(slots.begin(), slots.end(), [&](const Group &g) { return g.id == groupId; });
    if (found == slots.end())
        return -1;
    slots.erase(found);
    return 0;
}

int deleteStagedGroup(GroupStaging &staging, int branchId, int groupId)
{
    std::vector<Group> *slots = stagedGroupsOfBranch(staging, branchId);
    if (slots == nullptr || removeGroupFromArray(*slots, groupId) != 0)
        return -1;
    // The id is remembered so that groupIdClaims never hands it out again and commit can strip it
    // from courses and students.
    AddToIntListIN(&staging.deletedGroupIds, groupId);
    return 0;
}

int notAllocatedStudents(GroupStaging &staging, int branchId)
{
    const Branch *branch = getBranchById(branchArray, branchCount, branchId);
    const std::vector<Group> *slots = stagedGroupsOfBranch(staging, branchId);
    if (branch == nullptr || slots == nullptr)
        return 0;
    int planned = 0;
    for (const Group &group : *slots)
        planned += group.size;
    // For example, 50 students with staged groups of 20 and 35 give -5, meaning more places are
    // planned than there are students.
    return branch->students - planned;
}

int proposedGroupCount(int notAllocated)
{
    // One group per full 30, plus one: 0 to 29 give 1, 30 gives 2, 65 gives 3; a negative count is
    // treated as 0.
    return std::max(notAllocated, 0) / 30 + 1;
}

std::vector<int> generatedGroupSizes(int students, int groups)
{
    std::vector<int> sizes;
    if (groups < 1)
        return sizes;
    int left = std::max(students, 0);
    // Ceiling division; for example, 25 students in 3 groups gives a size of 9.
    int size = (left + groups - 1) / groups;
    for (int i = 0; i < groups; i++) {
        // Earlier groups take at most `size` but never more than remain, and the last group takes
        // whatever is left. For 25 students in 3 groups: 9 leaves 16, 9 leaves 7, and the last
        // takes 7.
        int taken = i + 1 < groups ? std::min(size, left) : left;
        sizes.push_back(taken);
        left -= taken;
    }
    return sizes;
}

int generateGroups(GroupStaging &staging, int branchId, const std::string &prefix, int groups, int students)
{
    if (groups < 1)
        return GROUP_BAD_COUNT;
    int room = checkGroupRoom(staging, branchId, groups);
    if (room != GROUP_ROOM_OK)
        return room;
    // Every group must get an id before the first is made: the rule hands
    // them out in this same order as the groups are made.
    IdClaims claims = groupIdClaims(staging);
    // The claims are built fresh here, so these trial takes change nothing in the staging; a
    // shortfall returns before any group exists.
    for (int i = 0; i < groups; i++)
        if (claims.take() == NO_FREE_ID)
            return GROUP_NO_FREE_ID;
    // Counted before adding, so the names continue after the branch's groups: with 2 existing
    // groups, prefix "G" and 3 new groups the names are G3, G4 and G5.
    int existing = static_cast<int>(stagedGroupsOfBranch(staging, branchId)->size());
    std::vector<int> sizes = generatedGroupSizes(students, groups);
    for (int i = 0; i < groups; i++) {
        Group *group = newGroupRecord(staging, branchId);
        if (group == nullptr)
            return GROUP_NO_FREE_ID;  // taken above; cannot happen
        char name[GROUP_NAME_LENGTH + 1];
        // snprintf cuts a long prefix and number at GROUP_NAME_LENGTH characters and always ends
        // the text.
        std::snprintf(name, sizeof name, "%s%d", prefix.c_str(), existing + i + 1);
        setFixedText(group->name, name);
        group->size = sizes[i];
    }
    return GROUP_ROOM_OK;
}

int studentCountWordIndex(int count)
{
    // Counts of 1 or less, negatives included, use the first text; 2 uses the second, 3 and 4 the
    // third, and 5 or more the fourth.
    if (count <= 1)
        return 1;
    if (count == 2)
        return 2;
    if (count <= 4)
        return 3;
    return 4;
}

int commitGroupChanges(GroupStaging &staging)
{
    // The capacity test comes before any write, so a refusal leaves groupArray and groupCount as
    // they were.
    if (countStagedGroups(staging) > GROUP_CAPACITY)
        return -1;
    std::vector<int> order = branchesInCollectOrder(staging);
    int count = 0;
    for (int position : order)
        for (const Group &group : staging.byBranch[position]) {
            copyGroup(&groupArray[count], &group);
            groupArray[count++].weekGrid = nullptr;
        }
    for (const Group &group : staging.heldAside) {
        copyGroup(&groupArray[count], &group);
        groupArray[count++].weekGrid = nullptr;
    }
    // Records beyond the new count are reset, so no copy of a removed group is left after
    // groupCount.
    for (int i = count; i < groupCount; i++)
        initGroup(&groupArray[i]);
    groupCount = count;

    // Recounted over the rebuilt array, so held-aside groups whose branch_id matches a branch
    // count toward it as well.
    for (int b = 0; b < branchCount; b++) {
        int groups = 0;
        for (int i = 0; i < groupCount; i++)
            groups += groupArray[i].branch_id == branchArray[b].id;
        branchArray[b].groups = groups;
    }

    for (int i = 0; i < staging.deletedGroupIds.count; i++) {
        int id = staging.deletedGroupIds.items[i];
        // An id that is back in the array (cannot happen: ids are never
        // handed out twice) would name a live group; leave it alone then.
        if (getGroupIndexFromId(id) >= 0)
            continue;
        removeGroupFromCourses(id);
        removeGroupFromStudents(id);
    }
    // Emptied only after every deleted id has been removed, so the next editing session starts
    // with no pending deletions.
    ClearIntList(&staging.deletedGroupIds);
    return 0;
}
