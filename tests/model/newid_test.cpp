// The one rule of new ids: above everything claimed within the reader's
// limit, else the lowest id nothing claims, else none; never a claimed id,
// never past the limit, never 0 or below, whatever the claims hold.
#include "model/newid.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"

namespace {

IdClaims claimsOf(const std::vector<int> &ids)
{
    IdClaims claims;
    for (int id : ids)
        claims.add(id);
    return claims;
}

// The independent checker: the rule restated over a set, one id at a time.
int expectedNext(std::set<int> &claimed, int limit)
{
    int largest = 0;
    for (int id : claimed)
        largest = std::max(largest, id);
    int id = NO_FREE_ID;
    if (largest < limit) {
        id = largest + 1;
    } else {
        for (int candidate = 1; candidate <= limit; candidate++)
            if (!claimed.count(candidate)) {
                id = candidate;
                break;
            }
    }
    if (id != NO_FREE_ID)
        claimed.insert(id);
    return id;
}

class LimitGuard {
public:
    explicit LimitGuard(int limit) : old_(setNewIdLimit(limit)) {}
    ~LimitGuard() { setNewIdLimit(old_); }

private:
    int old_;
};

}  // namespace

TEST(NewIdRule, HandsOutAboveEverythingClaimedElseTheLowestFree)
{
    struct Case {
        const char *what;
        std::vector<int> claims;
        std::vector<int> handedOut;  // three takes in a row
    };
    const Case cases[] = {
        {"nothing claimed", {}, {1, 2, 3}},
        {"ordinary ids", {3, 7, 5}, {8, 9, 10}},
        {"an id at 999,999,999", {1, 999999999}, {1000000000, 1000000001, 1000000002}},
        {"an id at 1,999,999,998", {1, 3, 1999999998}, {1999999999, 2, 4}},
        // The year: student 5 moved to the top, 6 and 7 still held.
        {"an id at 1,999,999,999", {1, 2, 3, 4, 6, 7, 1999999999}, {5, 8, 9}},
        {"a reference at 2,147,483,647", {1, INT_MAX}, {2, 3, 4}},
        {"a reference past the limit and the limit", {2, MAX_RECORD_ID, MAX_RECORD_ID + 1}, {1, 3, 4}},
        {"negative ids and 0 are claims, never answers", {-5, -1, 0}, {1, 2, 3}},
        {"INT_MIN", {INT_MIN, 4}, {5, 6, 7}},
        {"repeated claims", {9, 9, 9}, {10, 11, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IdClaims claims = claimsOf(c.claims);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.handedOut.size(); i++)
            got.push_back(claims.take());
        EXPECT_EQ(got, c.handedOut);
    }
}

// With every id up to the limit claimed there is none: the caller refuses.
TEST(NewIdRule, NoIdIsLeftWhenEveryIdUpToTheLimitIsClaimed)
{
    LimitGuard limit(5);
    IdClaims claims = claimsOf({1, 2, 3, 5});
    EXPECT_EQ(claims.take(), 4);
    EXPECT_EQ(claims.take(), NO_FREE_ID);
    EXPECT_EQ(claims.take(), NO_FREE_ID);
    IdClaims full = claimsOf({5, 4, 3, 2, 1, -1, INT_MAX});
    EXPECT_EQ(full.take(), NO_FREE_ID);
}

// Generated claims, fixed seeds, checked against the rule restated over a
// set: never a claimed id, never past the limit, never 0 or below, and the
// same id the restated rule gives.
TEST(NewIdRule, GeneratedClaimsAgreeWithTheRuleRestated)
{
    const int limit = 60;
    LimitGuard guard(limit);
    for (unsigned seed = 1; seed <= 300; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 9);
        std::set<int> claimed;
        IdClaims claims;
        int n = std::uniform_int_distribution<int>(0, 70)(random);
        for (int i = 0; i < n; i++) {
            int kind = pick(random);
            int id = kind == 0 ? INT_MAX : kind == 1 ? -std::uniform_int_distribution<int>(0, 100)(random)
                                                     : std::uniform_int_distribution<int>(1, limit + 3)(random);
            claims.add(id);
            claimed.insert(id);
        }
        std::set<int> before = claimed;
        for (int take = 0; take < 80; take++) {
            int id = claims.take();
            ASSERT_EQ(id, expectedNext(claimed, limit));
            if (id == NO_FREE_ID)
                break;
            ASSERT_GE(id, 1);
            ASSERT_LE(id, limit);
            ASSERT_EQ(before.count(id), 0u);
            before.insert(id);
        }
    }
}

// The year's claims of each kind: references count, so a new record never
// inherits what an old reference names.
TEST(NewIdRule, TheYearsReferencesAreClaimed)
{
    allocDataModel();
    forgetIssuedIds(ID_BRANCH);
    Branch &branch = branchArray[branchCount++];
    branch.id = 4;
    Group &group = groupArray[groupCount++];
    group.id = 2;
    group.branch_id = 9;  // names a branch the year lacks
    Course *course = allocCourse(3);
    AddToIntList(&course->branches, 1999999999);
    AddElement(&courseMap, 3, course);
    ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    lesson->course_id = 40;
    lesson->turn_part_id = INT_MAX;
    lesson->room_id = -1;

    IdClaims branches = yearIdClaims(ID_BRANCH);
    EXPECT_EQ(branches.take(), 1);  // the course's reference at the limit
    EXPECT_EQ(branches.take(), 2);
    EXPECT_EQ(branches.take(), 3);
    EXPECT_EQ(branches.take(), 5);  // 4 is held, 9 named
    EXPECT_EQ(yearIdClaims(ID_COURSE).take(), 41);
    EXPECT_EQ(yearIdClaims(ID_TURN_PART).take(), 1);
    EXPECT_EQ(yearIdClaims(ID_ROOM).take(), 1);
    freeDataModel();
}
