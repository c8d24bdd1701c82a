#include "db/dbfixture.h"

#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quorel-db-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        path_ = buffer.data();
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

namespace {

// The folder of the newest installed PostgreSQL server programs, or "".
std::string postgresBinFolder()
{
    glob_t found{};
    std::string folder;
    if (glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        folder = fs::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
    globfree(&found);
    return folder;
}

// Runs a program with an argument vector (no shell), output to `logPath`;
// its exit status, -1 when it could not be started.
} // namespace

int runProgram(const std::vector<std::string> &args, const std::string &logPath)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Short on purpose: masking must keep the rest of a message readable.
const char *const SERVER_PASSWORD = "qz7-pw";

// Stops the server when this process ends, however it ends. A small shell
// process, in a session of its own (a signal sent to the test's process
// group does not reach it), reads a pipe whose only writer is this process.
// The kernel closes the pipe when the process dies, after a SIGKILL or a
// crash that no destructor sees, too: the watchdog then stops the server
// and removes its folder. A normal end stops the server first and writes a
// word into the pipe, and the watchdog leaves without doing anything.
class ServerWatchdog {
public:
    // `stop` is the command that stops the server; `folder` is removed after it.
    ServerWatchdog(const std::vector<std::string> &stop, const std::string &folder)
    {
        int ends[2];
        // Close-on-exec: pg_ctl and the server it starts must not hold the
        // writing end, or the pipe would outlive this process.
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args = {"/bin/sh", "-c",
                                         "folder=$1; shift; "
                                         "if [ -z \"$(cat)\" ]; then \"$@\"; rm -rf \"$folder\"; fi",
                                         "quorel-test-server-watchdog", folder};
        args.insert(args.end(), stop.begin(), stop.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            setsid();
            dup2(ends[0], 0);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            // Nothing else of ours stays open in it: not the writing end, not
            // the output pipes of whoever runs the tests.
            close_range(3, ~0U, 0);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[0]);
        if (pid < 0) {
            close(ends[1]);
            return;
        }
        pid_ = pid;
        writer_ = ends[1];
    }
    ~ServerWatchdog() { release(true); }
    ServerWatchdog(const ServerWatchdog &) = delete;
    ServerWatchdog &operator=(const ServerWatchdog &) = delete;

    bool running() const { return writer_ >= 0; }
    // `stopped`: the server is down already, the watchdog has nothing to do.
    void release(bool stopped)
    {
        if (writer_ < 0)
            return;
        if (stopped)
            (void)!write(writer_, "stopped", 7);
        close(writer_);
        writer_ = -1;
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int writer_ = -1;
};

class PostgresServer {
public:
    PostgresServer()
    {
        bin_ = postgresBinFolder();
        if (bin_.empty()) {
            why_ = "the PostgreSQL server programs (initdb, pg_ctl) are not installed; "
                   "bash scripts/setup.sh installs them";
            return;
        }
        // As root the server must run as its own user: the folder is theirs.
        if (geteuid() == 0) {
            const passwd *pw = getpwnam("postgres");
            if (!pw) {
                why_ = "running as root and there is no postgres user to run the server";
                return;
            }
            runAs_ = {"runuser", "-u", "postgres", "--"};
            if (chown(folder_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "the server folder cannot be given to the postgres user";
                return;
            }
        }
        chmod(folder_.path().c_str(), 0700);
        data_ = folder_.path() + "/data";
        log_ = folder_.path() + "/server.log";
        // The port only names the socket file inside our own folder.
        port_ = 15432 + static_cast<int>(getpid() % 20000);
        const std::string passwordFile = folder_.path() + "/password";
        std::ofstream(passwordFile) << SERVER_PASSWORD << "\n";
        if (geteuid() == 0) {
            const passwd *pw = getpwnam("postgres");
            if (pw && chown(passwordFile.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "the password file cannot be given to the postgres user";
                return;
            }
        }
        // Watched from before the server exists, so no moment of its life
        // is left without the watchdog.
        std::vector<std::string> stop = runAs_;
        stop.insert(stop.end(), {bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"});
        watchdog_ = std::make_unique<ServerWatchdog>(stop, folder_.path());
        if (!watchdog_->running()) {
            why_ = "the watchdog that stops the server with this process could not be started";
            return;
        }
        if (run({bin_ + "/initdb", "-D", data_, "-A", "scram-sha-256", "--pwfile=" + passwordFile, "-E", "UTF8",
                 "--no-sync", "-U", "postgres"}) != 0) {
            why_ = "initdb failed, see " + log_;
            return;
        }
        std::string options = "-p " + std::to_string(port_) + " -k " + folder_.path() +
                              " -c listen_addresses='' -c fsync=off -c full_page_writes=off"
                              // Several servers may run side by side (one per test program).
                              " -c shared_buffers=16MB -c max_connections=20";
        if (run({bin_ + "/pg_ctl", "-D", data_, "-l", log_, "-w", "-o", options, "start"}) != 0) {
            why_ = "pg_ctl start failed, see " + log_;
            return;
        }
        started_ = true;
    }
    ~PostgresServer()
    {
        if (started_)
            run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"});
        // A server that failed half-way is the watchdog's to stop.
        if (watchdog_)
            watchdog_->release(started_);
    }

    bool absent() const { return bin_.empty(); }
    bool started() const { return started_; }
    const std::string &why() const { return why_; }
    std::string connectionString(const std::string &database) const
    {
        return "Driver=PostgreSQL Unicode;Server=" + folder_.path() + ";Port=" + std::to_string(port_) +
               ";Database=" + database + ";Uid=postgres;Pwd=" + SERVER_PASSWORD + ";";
    }

private:
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), runAs_.begin(), runAs_.end());
        return runProgram(args, folder_.path() + "/commands.log");
    }

    TempFolder folder_;
    std::unique_ptr<ServerWatchdog> watchdog_;
    std::string bin_, data_, log_, why_;
    std::vector<std::string> runAs_;
    int port_ = 0;
    bool started_ = false;
};

PostgresServer &server()
{
    static PostgresServer instance;  // stopped when the test program ends
    return instance;
}

TempFolder &sqliteFolder()
{
    static TempFolder folder;
    return folder;
}

} // namespace

std::string postgresMissingReason()
{
    const PostgresServer &pg = server();
    return pg.started() ? std::string() : "PostgreSQL test server: " + pg.why();
}

std::string postgresPassword()
{
    return SERVER_PASSWORD;
}

std::string postgresConnectionString(const std::string &database)
{
    return server().connectionString(database);
}

std::string freshDatabase(Engine engine, const std::string &name)
{
    if (engine == Engine::SQLite) {
        std::string path = sqliteFolder().path() + "/" + name + ".db";
        std::error_code ignored;
        fs::remove(path, ignored);
        // The tests need no durability: no waits for the disk. Foreign keys
        // are enforced, as the server enforces them.
        return "Driver=SQLite3;Database=" + path + ";SyncPragma=OFF;FKSupport=1;";
    }
    PostgresServer &pg = server();
    if (!pg.started()) {
        ADD_FAILURE() << "PostgreSQL test server: " << pg.why();
        return {};
    }
    DbConnection admin;
    if (admin.connect(pg.connectionString("postgres")) != DB_SUCCESS) {
        ADD_FAILURE() << "connect to the test server: " << admin.lastError().text;
        return {};
    }
    admin.execute("DROP DATABASE IF EXISTS " + name);
    if (admin.execute("CREATE DATABASE " + name) != DB_SUCCESS) {
        ADD_FAILURE() << "CREATE DATABASE " << name << ": " << admin.lastError().text;
        return {};
    }
    admin.disconnect();
    return pg.connectionString(name);
}

std::string exportSchemaText()
{
    std::ifstream in(std::string(QUOREL_SOURCE_DIR) + "/samples/export_schema.sql");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void terminateOtherSessions(const std::string &connectionString)
{
    DbConnection admin;
    ASSERT_EQ(admin.connect(connectionString), DB_SUCCESS) << admin.lastError().text;
    DbStatement kill(admin);
    ASSERT_EQ(kill.prepare("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              DB_SUCCESS);
    ASSERT_NE(kill.execute(), DB_FAILURE) << kill.lastError().text;
    while (kill.fetch() == DB_SUCCESS) {
    }
    kill.closeCursor();
    admin.disconnect();
}
