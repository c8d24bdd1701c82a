// The one rule by which every new id of the year is chosen: rooms, tutors,
// programmes, branches, groups, students, courses, turns, turn parts,
// lessons and the two property lists, whether an editor stages the record,
// an import brings it or the optimiser makes it.
//
// What callers may rely on:
//  - the id lies above every id the caller claimed (stored, staged, deleted
//    but still named, referenced) when that is within MAX_RECORD_ID, the
//    largest id the document reader takes;
//  - otherwise it is the lowest id from 1 that nothing claimed;
//  - when every id from 1 to MAX_RECORD_ID is claimed there is none:
//    NO_FREE_ID, and the caller refuses the action before it writes
//    anything;
//  - it is never claimed by anything else, never above MAX_RECORD_ID, never
//    0 or below, and no sum in it can overflow (claims at INT_MAX included).
//
// Ids of 0 and below are claimed like any other but can never be given; the
// document reader gives such records new ids when it reads them.
#pragma once

#include <vector>

#include "model/intlist.h"

struct Course;

// The result when every id is claimed.
constexpr int NO_FREE_ID = -1;

// The largest id the rule hands out: MAX_RECORD_ID. A test lowers it to
// reach "no id is left" with a handful of records; returns the one it
// replaces.
int setNewIdLimit(int limit);

enum IdKind {
    ID_ROOM,
    ID_TUTOR,
    ID_PROGRAM,
    ID_BRANCH,
    ID_GROUP,
    ID_STUDENT,
    ID_COURSE,
    ID_TURN,
    ID_TURN_PART,
    ID_LESSON,
    ID_ROOM_PROPERTY,
    ID_EXEC_TYPE,
    ID_KIND_COUNT
};

// The ids a new record must not take. take() hands out one after another,
// each claimed as it is handed out, so a whole import draws from one set.
class IdClaims {
public:
    void add(int id);
    void add(const IntList &ids);
    // The next id by the rule, claimed; NO_FREE_ID when there is none.
    int take();

private:
    std::vector<int> ids_;
    int largest_ = 0;     // largest claim, 0 when none is above 0
    bool sorted_ = true;
    int lowest_ = 1;      // no id below it is free any more
};

// Every id of the kind that the open year holds or names (records, the
// references to them, the course map's and the tree's handed-out marks),
// and every one this run handed out or deleted of that kind.
IdClaims yearIdClaims(IdKind kind);
// The next id by the rule over yearIdClaims(kind), noted as handed out;
// NO_FREE_ID when there is none.
int newYearId(IdKind kind);

// Adds the turn ids (ID_TURN) or turn-part ids (ID_TURN_PART) of one
// course, with its maps' marks: a working copy not yet in the course map.
void claimCourseTreeIds(IdClaims &claims, IdKind kind, const Course *course);

// An id handed out (or deleted) in this run: no later new record of the
// kind takes it, even when no record holds or names it any more.
void noteIdIssued(IdKind kind, int id);
// The largest id of the kind noted in this run (0 when none).
int largestIdIssued(IdKind kind);
// The marks belong to the year: cleared where another year replaces it.
void forgetIssuedIds(IdKind kind);
