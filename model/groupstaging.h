// The group editor's working copy of every group, sorted by branch, and the
// changes the editor makes to it: new groups, deletions, generated groups.
// Nothing here touches the group array, the courses or the students until
// commitGroupChanges writes the copy back on confirmation.
//
// What callers may rely on:
//  - a new group id lies above every group id that is staged, held aside,
//    deleted while the editor is open, stored, or still named by a student
//    or a turn part, so students or lessons never fall to a group they did
//    not mean;
//  - adding or generating groups is refused, with nothing changed, when a
//    branch would get more than GROUPS_PER_BRANCH groups or the group array
//    more than GROUP_CAPACITY;
//  - a group whose branch, or whose branch's programme, is unknown is held
//    aside and written back unchanged;
//  - a deleted group leaves the courses and the students only at commit,
//    and only its own id goes: the students keep their other groups.
#pragma once

#include <string>
#include <vector>

#include "model/intlist.h"
#include "model/records.h"

constexpr int GROUPS_PER_BRANCH = 10;

struct GroupStaging {
    // By the branch's position in the branch array when the staging was
    // filled; a branch's groups in slot order.
    std::vector<std::vector<Group>> byBranch;
    std::vector<Group> heldAside;
    IntList deletedGroupIds{};  // deleted since the editor opened

    GroupStaging() = default;
    GroupStaging(const GroupStaging &) = delete;
    GroupStaging &operator=(const GroupStaging &) = delete;
    ~GroupStaging() { DiscardIntList(&deletedGroupIds); }
};

// Results of the checks that add groups.
enum {
    GROUP_ROOM_OK = 0,
    GROUP_ROOM_BRANCH_FULL = -1,  // the branch would pass GROUPS_PER_BRANCH
    GROUP_ROOM_ARRAY_FULL = -2,   // the group array would pass GROUP_CAPACITY
    GROUP_NO_BRANCH = -3,         // the branch has no staging slots
    GROUP_BAD_COUNT = -4,         // a generated count below 1
    GROUP_NO_FREE_ID = -5,        // every id up to the reader's limit is held or named
};

// Empties the staging, the deleted ids included.
void initGroupsByBranch(GroupStaging &staging);
// Empties the staging and fills it from the group array in array order.
void distributeGroups(GroupStaging &staging);

// The staged groups of a branch, or NULL when the branch has no slots (no
// such branch, or its programme is unknown).
std::vector<Group> *stagedGroupsOfBranch(GroupStaging &staging, int branchId);
const std::vector<Group> *stagedGroupsOfBranch(const GroupStaging &staging, int branchId);
// The staged group with the id (held-aside groups are not editable), or NULL.
Group *findStagedGroup(GroupStaging &staging, int groupId);

int countStagedGroups(const GroupStaging &staging);  // held aside included
int checkGroupRoom(const GroupStaging &staging, int branchId, int added);
// How many groups the branch can still take (0 when it can take none).
int groupRoomLeft(const GroupStaging &staging, int branchId);

// The id of the next new group (model/newid.h), or NO_FREE_ID.
int nextStagedGroupId(const GroupStaging &staging);

// A new group of the branch (empty name and note, size 0) with the next id;
// NULL, with nothing changed, when checkGroupRoom refuses one more.
Group *newGroupRecord(GroupStaging &staging, int branchId);

// Removes the group from the slots; later slots move down. 0, or -1 when
// the id is absent.
int removeGroupFromArray(std::vector<Group> &slots, int groupId);
// removeGroupFromArray on the branch's slots, and the id noted as deleted.
int deleteStagedGroup(GroupStaging &staging, int branchId, int groupId);

// The branch's students less the sizes of its staged groups; negative when
// the groups plan more places than there are students. 0 for no branch.
int notAllocatedStudents(GroupStaging &staging, int branchId);

// The number of groups proposed for n students not yet in a group.
int proposedGroupCount(int notAllocated);
// Sizes of k generated groups for n students: n / k rounded up for each, but
// never more than the students left, so no size is negative (n 25, k 3: 9,
// 9, 7; n 10, k 8: 2, 2, 2, 2, 2, 0, 0, 0). Empty for k below 1.
std::vector<int> generatedGroupSizes(int students, int groups);
// Appends k groups named prefix + (existing + i) with the sizes above.
// GROUP_ROOM_OK, or a refusal with nothing added.
int generateGroups(GroupStaging &staging, int branchId, const std::string &prefix, int groups, int students);

// Which of the four "is allocated" and "student" texts (1..4) fits abs(d)
// students: 1, 2, 3 or 4, 5 and more.
int studentCountWordIndex(int count);

// Writes the staging back: the group array rebuilt (programme index, year,
// branch position, slot; then the groups held aside), every branch's
// `groups` set to its number of groups, and each deleted id taken out of
// every turn part and every student's group list; the deleted ids emptied.
// 0, or -1 when the staging holds more groups than the array can (nothing
// written then).
int commitGroupChanges(GroupStaging &staging);
