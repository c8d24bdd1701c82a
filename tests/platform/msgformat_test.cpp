/*
 * Checks formatMessage, which fills printf-style placeholders from whatever arguments follow,
 * converting each argument to the kind its placeholder asks for. A placeholder with no argument
 * left stays as written, and surplus arguments are dropped. The conversions %n and %p and star
 * widths are copied literally without using an argument, so in "%*d|%s" the 5 goes to %s. Widths
 * and %f output are bounded in length, and bytes above 127 pass through unchanged.
 */
#include "platform/msgformat.h"

#include <gtest/gtest.h>

TEST(MessageFormat, FillsPlaceholdersSafely) {
    struct Case {
        const char *what;
        std::string result;
        std::string expected;
    } cases[] = {
        {"plain", formatMessage("Room %s has %d seats.", "A1", 30), "Room A1 has 30 seats."},
        {"percent", formatMessage("100%% of %i", 5), "100% of 5"},
        {"width and flags", formatMessage("[%5d][%-4s][%05.1f][%x]", 42, "ab", 3.14159, 255),
         "[   42][ab  ][003.1][ff]"},
        {"precision cuts text", formatMessage("%.3s", "abcdef"), "abc"},
        {"length letters", formatMessage("%ld %lld %hd", 1, 2, 3), "1 2 3"},
        {"missing value stays as written", formatMessage("%s and %d and %5.2f", "one"), "one and %d and %5.2f"},
        {"no values at all", formatMessage("Error loading %s\n"), "Error loading %s\n"},
        {"extra values ignored", formatMessage("just %d", 1, 2, "three"), "just 1"},
        {"text for a number", formatMessage("%d rooms", "many"), "many rooms"},
        {"number for a text", formatMessage("name %s", 17), "name 17"},
        {"real for an integer", formatMessage("%d", 7.9), "7"},
        {"integer for a real", formatMessage("%.2f", 3), "3.00"},
        {"char", formatMessage("%c%c", 65, "BC"), "AB"},
        {"dangerous conversions copied", formatMessage("%n %p %s", "x"), "%n %p x"},
        {"star width copied", formatMessage("%*d|%s", 5, "x"), "%*d|5"},
        {"trailing percent", formatMessage("50%", 1), "50%"},
        {"huge width capped", formatMessage("%99999d", 1).size() <= 600 ? std::string("ok") : std::string("long"),
         "ok"},
        {"huge real in %f", formatMessage("%f", 1e308).size() < 40 ? std::string("ok") : std::string("long"), "ok"},
        {"cp1250 bytes pass", formatMessage("\x8A%s\x9E", "\xE8"), "\x8A\xE8\x9E"},
    };
    // All results are built with the array, so each case is only compared here, and `what` names
    // it in a failure.
    for (const Case &c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}
