/*
 * Judges an import's enrolment number by a fixed order of tests: missing, then outside 0 to
 * ENROLMENT_NUMBER_MAX, then held by a student of the year, then given earlier in the same import.
 * The first test that matches decides the verdict. Also builds the label that names a holder.
 */
#include "model/enrolmentcheck.h"

std::string enrolmentHolderLabel(const std::string &surname, const std::string &name)
{
    std::string label = surname;
    if (!label.empty() && !name.empty())
        label += " ";
    label += name;
    // A label of only blanks, including two empty names, falls back to the fixed text.
    if (label.find_first_not_of(' ') == std::string::npos)
        return "a student with no name";
    return label;
}

EnrolmentCheckResult EnrolmentCheck::check(std::optional<long long> number) const
{
    EnrolmentCheckResult result;
    if (!number) {
        result.verdict = ENROLMENT_MISSING;
        return result;
    }
    if (*number < 0 || *number > ENROLMENT_NUMBER_MAX) {
        result.verdict = ENROLMENT_OUT_OF_RANGE;
        return result;
    }
    // The range test above guarantees the value fits an int, so this cast loses nothing.
    const int key = static_cast<int>(*number);
    if (auto held = inYear_.find(key); held != inYear_.end()) {
        result.verdict = ENROLMENT_IN_YEAR;
        result.holder = held->second;
        return result;
    }
    if (auto earlier = given_.find(key); earlier != given_.end()) {
        result.verdict = ENROLMENT_REPEATED;
        result.earlier = earlier->second;
        return result;
    }
    return result;
}
