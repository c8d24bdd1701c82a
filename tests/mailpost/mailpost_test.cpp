// Mailpost run as a program, with a stub xdg-email first (or alone) on PATH
// that records its arguments and ends as each case needs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Compared whole against standard output, blank lines included, for every call that does not have
// exactly three arguments.
const std::string USAGE = std::string("Mailpost.exe utility: opens the mail composer with a file attached\n\n\nUsage:\n\n") +
                          "Mailpost [attachment path] [subject] [body]\n\nExample:  " +
                          "Mailpost c:\\autoexec.bat \"here is autoexec\" \"Hi! Here is the file you needed.\"\n";

// One run of the program: its exit status and everything it wrote to standard output.
struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
};

class MailpostTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so pattern then names the new folder. Each test
        // gets its own folder, holding bin for the stub and calls.log for the record.
        char pattern[] = "/tmp/quorel-mailpost-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        bin = directory / "bin";
        fs::create_directory(bin);
        log = directory / "calls.log";
    }
    void TearDown() override
    {
        // Errors are collected instead of thrown, so a cleanup that fails does not fail the test.
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    // A stub xdg-email: writes each argument on a line of its own, one
    // "call" line first, then ends with `ending` (a shell command).
    void writeStub(const std::string &ending)
    {
        fs::path stub = bin / "xdg-email";
        // The log path sits between single quotes in the script, so spaces in it survive. Since >>
        // appends, each run adds to the log until the test removes it.
        std::ofstream(stub) << "#!/bin/sh\n"
                            << "echo call >> '" << log.string() << "'\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n"
                            << ending << "\n";
        // owner_all includes execute; without it the stub could not be started.
        fs::permissions(stub, fs::perms::owner_all);
    }

    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        // A log that does not exist reads as no lines, as when the stub was never called.
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Runs Mailpost with these arguments and PATH holding only the stub's
    // folder.
    Outcome run(const std::vector<std::string> &arguments)
    {
        Outcome result;
        std::vector<std::string> args{MAILPOST_EXE};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        // The argv pointers point into args, which has to outlive the spawn.
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string path = "PATH=" + bin.string();
        // The child gets PATH and nothing else, so xdg-email can only be found in the stub's
        // folder.
        std::vector<char *> env{path.data(), nullptr};

        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end becomes the child's standard output, and the read end is closed in the
        // child.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its own write end before reading; otherwise read would never see end
        // of file and the loop would block.
        close(pipeEnds[1]);
        if (spawned == 0) {
            char buffer[512];
            ssize_t n;
            // Reads until end of file. A read cut short by a signal (EINTR) is retried rather than
            // ending the output.
            while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
                if (n > 0)
                    result.out.append(buffer, static_cast<size_t>(n));
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A child ended by a signal leaves status at -1.
            if (WIFEXITED(status))
                result.status = WEXITSTATUS(status);
        }
        close(pipeEnds[0]);
        return result;
    }

    fs::path directory, bin, log;
};

TEST_F(MailpostTest, AnythingButThreeArgumentsShowsTheUsageAndCallsNothing)
{
    writeStub("exit 0");
    // Zero, one, two and four arguments; three is the only count the program acts on.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{}, {"a"}, {"a", "b"}, {"a", "b", "c", "d"}}) {
        SCOPED_TRACE(arguments.size());
        Outcome r = run(arguments);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, USAGE);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(MailpostTest, TheComposerGetsTheFileAndOnlyTheTextsGiven)
{
    writeStub("exit 0");
    // The path arrives byte for byte, however the shell would read it.
    const std::string path = (directory / "a b\"c;$(id)'.csv").string();
    struct Case {
        std::string subject, body;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "", {"call", "--attach", path}},
        {"Timetable", "", {"call", "--subject", "Timetable", "--attach", path}},
        {"", "Hi!\nHere it is.", {"call", "--body", "Hi!", "Here it is.", "--attach", path}},
        {"s", "b", {"call", "--subject", "s", "--body", "b", "--attach", path}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subject + "/" + c.body);
        // Removing the log makes each case compare only its own call.
        fs::remove(log);
        Outcome r = run({path, c.subject, c.body});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        // An empty subject or body adds no option. The body's newline splits into two log lines,
        // because the stub prints the argument as it is and the log is read back line by line.
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(MailpostTest, TheLaunchersOutcomeBecomesTheExitStatus)
{
    // Pairs the stub's ending with the exit status expected from the program. For example, exit 2
    // from the launcher gives 11, and being killed gives 2.
    struct Case {
        const char *ending;
        int status;
    } cases[] = {
        {"exit 0", 0},
        {"exit 1", 2},   // bad command line
        {"exit 2", 11},  // the attachment does not exist
        {"exit 3", 2},   // a tool it needs is missing
        {"exit 4", 2},   // the composer could not be opened
        {"exit 5", 12},  // the attachment cannot be read
        {"kill -9 $$", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ending);
        writeStub(c.ending);
        fs::remove(log);
        Outcome r = run({"/tmp/timetable.csv", "", ""});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // With an empty subject and body, the log holds the call line, --attach and the path.
        EXPECT_EQ(calls().size(), 3u);
    }
}

TEST_F(MailpostTest, NoLauncherOnThePathIsReportedAsNoMailService)
{
    // No stub is written, so PATH names an empty folder and no launcher can be found.
    Outcome r = run({"/tmp/timetable.csv", "", ""});
    EXPECT_EQ(r.out, "LoadLibrary failed\n");
    EXPECT_EQ(r.status, 255);
}

}  // namespace
