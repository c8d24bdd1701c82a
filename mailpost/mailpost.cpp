/*
 * Builds an xdg-email command line from the attachment path, subject and body, starts it with
 * posix_spawnp, waits for it and maps its exit code to the statuses of mailpost.h. mailpostMain
 * checks the argument count before any of this.
 */
#include "mailpost.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// xdg-email's exit codes, as xdg-utils documents them.
constexpr int XDG_FILE_NOT_FOUND = 2;
constexpr int XDG_FILE_NOT_READABLE = 5;

// Exit code 0 maps to success, and 2 and 5 map to the two attachment statuses.
int statusOfLauncherExit(int code)
{
    switch (code) {
    case 0:
        return MAILPOST_OK;
    case XDG_FILE_NOT_FOUND:
        return MAILPOST_ATTACHMENT_NOT_FOUND;
    case XDG_FILE_NOT_READABLE:
        return MAILPOST_ATTACHMENT_OPEN_FAILURE;
    default:
        // Syntax error (1), launcher failure (3), action failed (4) and
        // anything newer: the message could not be handed over.
        return MAILPOST_FAILURE;
    }
}

}  // namespace

void printMailpostUsage()
{
    std::fputs("Mailpost.exe utility: opens the mail composer with a file attached\n\n\nUsage:\n\n", stdout);
    std::fputs("Mailpost [attachment path] [subject] [body]\n\nExample:  ", stdout);
    std::fputs("Mailpost c:\\autoexec.bat \"here is autoexec\" \"Hi! Here is the file you needed.\"\n", stdout);
    std::fflush(stdout);
}

int sendWithMapi(const std::string &path, const std::string &subject, const std::string &body)
{
    // The strings stay in args for the whole call, because argv only points into them.
    std::vector<std::string> args{"xdg-email"};
    if (!subject.empty()) {
        args.push_back("--subject");
        args.push_back(subject);
    }
    if (!body.empty()) {
        args.push_back("--body");
        args.push_back(body);
    }
    args.push_back("--attach");
    args.push_back(path);

    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Flushed so that anything already printed comes out before the launcher's own output.
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fputs("LoadLibrary failed\n", stdout);
        std::fflush(stdout);
        return MAILPOST_NOT_AVAILABLE;
    }
    int status = 0;
    pid_t waited;
    // The wait is retried when a signal interrupts it, so that the launcher's real status gets
    // read.
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // A launcher that did not exit normally, such as one killed by a signal, counts as a failure.
    if (waited < 0 || !WIFEXITED(status))
        return MAILPOST_FAILURE;
    return statusOfLauncherExit(WEXITSTATUS(status));
}

int mailpostMain(int argc, char **argv)
{
    if (argc != 4) {
        printMailpostUsage();
        return 0;
    }
    return sendWithMapi(argv[1], argv[2], argv[3]);
}
