#include "model/enrolmentcheck.h"

#include <gtest/gtest.h>

namespace {

// The verdicts both imports give, in the order the check asks: a number
// first, then its range, then the year's students, then the import's own
// earlier lines or rows.
TEST(EnrolmentCheck, EachNumberGetsOneVerdict)
{
    EnrolmentCheck check({{1001, "Novak Ana"}, {0, "a student with no name"}});
    check.take(2002, 3);  // line or row 3 gave it
    struct Case {
        const char *what;
        std::optional<long long> number;
        EnrolmentVerdict verdict;
        std::string holder;
        int earlier;
    };
    const Case cases[] = {
        {"no number", std::nullopt, ENROLMENT_MISSING, "", 0},
        {"negative", -1, ENROLMENT_OUT_OF_RANGE, "", 0},
        {"beyond what a record holds", ENROLMENT_NUMBER_MAX + 1, ENROLMENT_OUT_OF_RANGE, "", 0},
        {"the largest a record holds", ENROLMENT_NUMBER_MAX, ENROLMENT_TAKEN, "", 0},
        {"held by a student of the year", 1001, ENROLMENT_IN_YEAR, "Novak Ana", 0},
        {"zero, held like any other", 0, ENROLMENT_IN_YEAR, "a student with no name", 0},
        {"given by an earlier line or row", 2002, ENROLMENT_REPEATED, "", 3},
        {"free", 3003, ENROLMENT_TAKEN, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const EnrolmentCheckResult result = check.check(c.number);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.holder, c.holder);
        EXPECT_EQ(result.earlier, c.earlier);
    }
    // Asking takes nothing: a number another check left out stays free.
    EXPECT_EQ(check.check(3003).verdict, ENROLMENT_TAKEN);
}

TEST(EnrolmentCheck, HoldersAreNamedSurnameFirst)
{
    EXPECT_EQ(enrolmentHolderLabel("Novak", "Ana"), "Novak Ana");
    EXPECT_EQ(enrolmentHolderLabel("Novak", ""), "Novak");
    EXPECT_EQ(enrolmentHolderLabel("", "Ana"), "Ana");
    EXPECT_EQ(enrolmentHolderLabel("", ""), "a student with no name");
    EXPECT_EQ(enrolmentHolderLabel(" ", "  "), "a student with no name");
}

} // namespace
