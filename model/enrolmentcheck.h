// Which enrolment numbers an import may give its new students. The student
// file import (storage/studentimport.h) and the database import of students
// (storage/dbimport.h) both ask this one check, each telling the planner in
// its own words (a line of the file, a row of the result).
//
// A number is taken when it is given, lies in 0 to 2147483647 (what a
// student record holds), no student of the year has it and no earlier line
// or row of the same import gave it. A student with no name is taken like
// any other: its number names it, and the planner can name it in the
// students editor.
#pragma once

#include <map>
#include <optional>
#include <string>

enum EnrolmentVerdict {
    ENROLMENT_TAKEN = 0,
    ENROLMENT_MISSING,       // no number given
    ENROLMENT_OUT_OF_RANGE,  // outside 0 to ENROLMENT_NUMBER_MAX
    ENROLMENT_IN_YEAR,       // a student of the year has it (holder names it)
    ENROLMENT_REPEATED,      // an earlier line or row gave it (earlier says which)
};

constexpr long long ENROLMENT_NUMBER_MAX = 2147483647;

struct EnrolmentCheckResult {
    EnrolmentVerdict verdict = ENROLMENT_TAKEN;
    std::string holder;  // ENROLMENT_IN_YEAR: the student's label (enrolmentHolderLabel)
    int earlier = 0;     // ENROLMENT_REPEATED: the line or row that gave the number first
};

// How both imports name the student of the year who holds a number:
// "surname name", or "a student with no name".
std::string enrolmentHolderLabel(const std::string &surname, const std::string &name);

class EnrolmentCheck {
public:
    // inYear: each number the year's students hold, with its holder's label.
    explicit EnrolmentCheck(std::map<int, std::string> inYear) : inYear_(std::move(inYear)) {}

    // The verdict on `number`, taken or why not.
    EnrolmentCheckResult check(std::optional<long long> number) const;
    // Remembers a number check() took as given at `place` (a line or row
    // number): the import takes the student. Call it only once the import
    // keeps the line or row, so that a number left out for another reason
    // stays free for a later one.
    void take(long long number, int place) { given_.emplace(static_cast<int>(number), place); }

private:
    std::map<int, std::string> inYear_;
    std::map<int, int> given_;  // the numbers this import gave, and where first
};
