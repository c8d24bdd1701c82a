// The main window with what the tests of the imports from another document
// share: the year saved and opened again, and the bytes a year saves to.
#pragma once

#include <string>

#include "mainwinfixture.h"
#include "support/filetext.h"
#include "ui/filecommands.h"

class ImportFixture : public MainWindowTest {
protected:
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }

    // Save as, then open what was saved: the open report must say nothing.
    void saveAndReopen()
    {
        const std::string saved = path("after_" + std::to_string(++saves) + ".xml");
        uitest::answerNextFile(saved);
        choose(MENUBAR_FILE_SAVEAS);
        uitest::clearPopupLog();
        uitest::answerNextFile(saved);
        choose(MENUBAR_FILE_LOAD);
        EXPECT_EQ(currentFilePath, saved);
        for (const auto &popup : uitest::popupLog())
            if (popup.kind != "file")
                ADD_FAILURE() << "opening the saved year said: " << popup.text;
    }

    // Saves the year as it is under `name`; it is then that file, saved.
    void saveYearAs(const std::string &name)
    {
        currentFilePath = path(name);
        ASSERT_EQ(saveXmlToCurrentFile(0), 0);
        ASSERT_EQ(loadDocument(currentFilePath, LOAD_SILENT), 0);
    }

    // The bytes the open year saves to; the year's path and saved state
    // stay as they were.
    std::string yearBytes()
    {
        const std::string kept = currentFilePath;
        const int dimmed = saveDimmed();
        currentFilePath = path("bytes_" + std::to_string(++saves) + ".xml");
        EXPECT_EQ(saveXmlToCurrentFile(0), 0);
        std::string bytes = fileText(currentFilePath);
        currentFilePath = kept;
        setDocumentModified(dimmed ? 0 : 1);
        return bytes;
    }

    int saves = 0;
};
