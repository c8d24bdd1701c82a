// A resizable window larger than the screen opens at the screen's size,
// never below its minimum; one that fits keeps the size it was made with.
#include "platform/ui_internal.h"

#include <gtest/gtest.h>

TEST(WindowFit, ALargeWindowShrinksToTheScreenButNotBelowItsMinimum)
{
    struct Case {
        QSize size, minimum, room, expected;
    } cases[] = {
        {{1140, 940}, {900, 560}, {1920, 1050}, {1140, 940}},  // fits: unchanged
        {{1140, 940}, {900, 560}, {1366, 720}, {1140, 720}},   // a laptop: shorter
        {{1140, 940}, {900, 560}, {1024, 700}, {1024, 700}},
        {{1140, 940}, {900, 560}, {800, 500}, {900, 560}},     // smaller than the minimum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.room.width() << "x" << c.room.height());
        EXPECT_EQ(ui::fitWindowSize(c.size, c.minimum, c.room), c.expected);
    }
}
