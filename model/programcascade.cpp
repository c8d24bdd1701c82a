#include "model/programcascade.h"

#include <algorithm>
#include <vector>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/records.h"
#include "model/studentgroups.h"

namespace {

// Every lesson of the course, the course itself, and its id from every
// student's courses.
int deleteCourseEverywhere(int courseId)
{
    deleteSchedulesWhere(scheduleEntityArray, scheduleEntityCount,
                         [courseId](const ScheduleEntity &lesson) { return lesson.course_id == courseId; });
    removeCourseFromStudents(courseId);
    return deleteCourseById(courseId);
}

}  // namespace

int clampProgramYears(int years)
{
    return std::clamp(years, MIN_PROGRAM_YEARS, MAX_PROGRAM_YEARS);
}

int firstFreeProgramId()
{
    // A programme deleted in this run (even from the end of the array) is
    // among the ids handed out: it never lends its id to the next one.
    return newYearId(ID_PROGRAM);
}

void noteProgramIdIssued(int id)
{
    noteIdIssued(ID_PROGRAM, id);
}

void forgetProgramIdsIssued()
{
    forgetIssuedIds(ID_PROGRAM);
}

int deleteGroupCascade(int groupId)
{
    removeGroupFromCourses(groupId);
    removeGroupFromStudents(groupId);
    return deleteGroupById(groupId);
}

int deleteBranchGroupsAndBranch(int branchId)
{
    removeBranchFromCourses(branchId);
    for (int groupId : groupsOfBranch(branchId))
        deleteGroupCascade(groupId);
    return deleteBranchById(branchArray, branchCount, branchId);
}


int deleteBranchCascade(int branchId)
{
    std::vector<int> onlyThisBranch;
    visitCourses([&](Course *course) {
        if (!IntListContains(&course->branches, branchId))
            return;
        if (course->branches.count < 2)
            onlyThisBranch.push_back(course->id);
        else
            DeleteIntByValue(&course->branches, branchId);
    });
    for (int courseId : onlyThisBranch)
        deleteCourseEverywhere(courseId);
    for (int groupId : groupsOfBranch(branchId))
        deleteGroupCascade(groupId);
    return deleteBranchById(branchArray, branchCount, branchId);
}

int deleteProgramCascade(int programId)
{
    std::vector<int> branches;
    for (int i = 0; i < branchCount; i++)
        if (branchArray[i].program_id == programId)
            branches.push_back(branchArray[i].id);
    for (int branchId : branches)
        deleteBranchCascade(branchId);
    return deleteStudyProgramById(studyProgramArray, studyProgramCount, programId);
}

int applyProgramRows(const std::vector<ProgramRow> &rows)
{
    if (static_cast<int>(rows.size()) > MAX_PROGRAM_ROWS || studyProgramCount < 1)
        return -1;
    // Programmes the table no longer holds go first, with all below them.
    for (int i = 1; i < studyProgramCount;) {
        int id = studyProgramArray[i].id;
        bool kept = std::any_of(rows.begin(), rows.end(), [id](const ProgramRow &row) { return row.id == id; });
        if (kept) {
            i++;
        } else {
            noteProgramIdIssued(id);  // a later opening must not give it out again
            deleteProgramCascade(id);
        }
    }
    int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; r++) {
        StudyProgram &entry = studyProgramArray[r + 1];
        entry.id = rows[r].id;
        setFixedText(entry.name, rows[r].name);
        entry.years = clampProgramYears(rows[r].years);
        if (rows[r].code.empty())
            entry.code.reset();
        else
            entry.code = rows[r].code;
        noteProgramIdIssued(entry.id);
    }
    for (int i = n + 1; i < studyProgramCount; i++)
        initStudyProgram(&studyProgramArray[i]);
    studyProgramCount = n + 1;
    // Years a programme no longer has take their branches and groups along;
    // the courses only lose those branches.
    for (int p = 1; p < studyProgramCount; p++) {
        const StudyProgram &program = studyProgramArray[p];
        for (int b = 0; b < branchCount;) {
            if (branchArray[b].program_id == program.id && branchArray[b].year > program.years)
                deleteBranchGroupsAndBranch(branchArray[b].id);
            else
                b++;
        }
    }
    return 0;
}
