// The main window of the sample year for the tests of an editor opened from
// its list (rooms, tutors): the document starts unmodified, and no editor is
// left open over the main window, not even by a test that failed half-way.
#pragma once

#include <string>
#include <vector>

#include "platform/testhooks.h"
#include "platform/userint.h"
#include "ui/filecommands.h"
#include "ui/mainwinfixture.h"

class EditorWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setDocumentModified(0);
    }
    void TearDown() override
    {
        closeAll();
        MainWindowTest::TearDown();
    }
    // Every message shown so far as "title: text".
    static std::vector<std::string> messagesShown()
    {
        std::vector<std::string> texts;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            texts.push_back(popup.title + ": " + popup.text);
        return texts;
    }
    static void closeAll()
    {
        while (uitest::popupDepth() > 0)
            RemovePopup(0);
    }
};
