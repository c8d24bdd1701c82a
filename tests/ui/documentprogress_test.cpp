#include <string>

#include <gtest/gtest.h>

#include "panels/sporocilo.h"
#include "platform/userint.h"
#include "ui/documentprogress.h"
#include "uifixture.h"

class DocumentProgress : public UiTest {};

// The panel names the section by its caption and counts its records; the
// counter moves in steps on long sections but always shows the last record.
TEST_F(DocumentProgress, ShowsSectionCaptionAndRecordCounter)
{
    DocumentProgressPanel progress;
    ASSERT_GT(progress.panel(), 0);
    std::string caption, counter;

    progress.beginSection("XMH_SAVING_ROOMS", 3);
    progress.record(1, 3);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING, caption);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING_2, counter);
    EXPECT_EQ(caption, XMH_SAVING_ROOMS);
    EXPECT_EQ(counter, "1 / 3");

    progress.beginSection("XMH_LOADING_STUDENTS", 10000);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING_2, counter);
    EXPECT_EQ(counter, "");
    progress.record(7, 10000);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING_2, counter);
    EXPECT_EQ(counter, "");
    progress.record(10000, 10000);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING, caption);
    GetCtrlVal(progress.panel(), SPOROCILO_STRING_2, counter);
    EXPECT_EQ(caption, XMH_LOADING_STUDENTS);
    EXPECT_EQ(counter, "10000 / 10000");

    EXPECT_EQ(progress.noProgrammeName(), XMH_NO_PROGRAMS);
}
