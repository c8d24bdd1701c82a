#include "ui/mailcommand.h"

#include <cstdio>
#include <filesystem>

#include "model/coursetree.h"
#include "model/records.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "storage/mailhandover.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

std::string mailpostFolder;

namespace {

// The value of the main window's list `control`; -1 when it is empty.
int shownId(int control)
{
    return selectedListValue(workspacePanel, control);
}

}  // namespace

std::string getDuzudoderTempFilePath()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    // The name is a message text (Windows-1250); the file system speaks UTF-8.
    return (folder / cp1250ToUtf8(mailFileName(EML_DUZUDODER))).string();
}

std::string getDuzudoderTitleText()
{
    int view = -1;
    GetCtrlIndex(workspacePanel, WORKSPACE_RING, view);
    switch (view) {
    case VIEW_ROOM:
        if (const Room *room = getRoomById(roomArray, roomCount, shownId(WORKSPACE_ROOM)))
            return room->name;
        break;
    case VIEW_TUTOR:
        if (const Tutor *tutor = getTutorById(shownId(WORKSPACE_TUTOR)))
            return std::string(tutor->name) + " " + tutor->surname;
        break;
    case VIEW_GROUP:
        if (const Group *group = getGroupById(shownId(WORKSPACE_GROUP)))
            return MAIN_GROUP + " " + group->name;
        break;
    case VIEW_COURSE:
        if (const Course *course = getCourseById(shownId(WORKSPACE_COURSE)))
            return course->name.value_or("");
        break;
    default:
        break;
    }
    return std::string();
}

int writeDuzudoderCsvFile(std::string *error)
{
    return writeMailFile(getDuzudoderTempFilePath(), getDuzudoderTitleText(), shownId(WORKSPACE_TUTOR),
                         csvMessageTexts(), error);
}

int launchMailpost(const std::string &path, const std::string &subject, const std::string &body,
                   ProgramEnded ended)
{
    return LaunchExecutableFromFolder(mailpostFolder, mailpostArguments(path, subject, body), std::move(ended));
}

void MailpostCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    std::string path = getDuzudoderTempFilePath();
    std::string error;
    if (writeDuzudoderCsvFile(&error) != 0) {
        std::printf("Error occured while preparing temporary file.\n");
        std::fflush(stdout);
        showMessage(ERROR_TITLE, failureText(EML_PREPARE_FAILED, path, error, std::string::npos));
        return;
    }
    // Mailpost ends once the composer is open; a failure there (no composer
    // configured, no launcher) would otherwise leave the command silent.
    // Starting the mail program can take seconds on a busy machine: the wait
    // cursor shows the command is under way until Mailpost has ended.
    auto mailpostEnded = [path](int status) {
        SetWaitCursor(0);
        if (status != 0)
            showMessage(ERROR_TITLE, formatMessage(EML_COMPOSER_FAILED, status, pathForDisplay(path)));
    };
    SetWaitCursor(1);
    if (launchMailpost(path, "", "", mailpostEnded) != 0) {
        SetWaitCursor(0);
        std::printf("Error occured while sending message!\n");
        std::fflush(stdout);
        std::string folder = mailpostFolder.empty() ? GetProgramDirectory() : mailpostFolder;
        showMessage(ERROR_TITLE, failureText(EML_SEND_FAILED, folder + "/" + MAILPOST_PROGRAM, ""));
    }
}

void registerMailCallbacks()
{
    REGISTER_CALLBACK(MailpostCallback);
}
