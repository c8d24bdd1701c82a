/*
 * Wraps the POSIX and Qt services the rest of the program calls. Programs start through
 * posix_spawnp with an explicit argument vector. A detached thread waits for each child and hands
 * its exit status through tellEnded to the Qt event loop, so ProgramEnded callbacks run on the
 * application's thread. All random numbers come from one function-local RandomSource, which
 * SetRandomSeed reseeds and Random draws from.
 */
#include "platform/toolbox.h"

#include "platform/testhooks.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

// A directory counts as missing, as do an empty path and a failed stat; *size is then set to 0
// rather than left untouched.
int FileExists(const std::string &path, long long *size) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        if (size) *size = 0;
        return 0;
    }
    if (size) *size = static_cast<long long>(st.st_size);
    return 1;
}

namespace {

// Counts successful spawns only; read back by uitest::programsStarted.
std::atomic<int> g_programsStarted{0};

// Hands the exit status to the event loop's thread; a loop that has ended
// (the program is closing) hears nothing.
void tellEnded(const ProgramEnded &ended, int status) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!ended || app == nullptr) return;
    // Runs on the waiter thread: the queued invocation carries copies of the callback and status
    // to the application object's thread, whose event loop calls it later.
    QMetaObject::invokeMethod(app, [ended, status] { ended(status); }, Qt::QueuedConnection);
}

} // namespace

int LaunchExecutable(const std::vector<std::string> &argv, ProgramEnded ended) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // A nonzero return means nothing started, so no waiter exists and `ended` is never called.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    ++g_programsStarted;
    // The program never waits for what it starts; a detached waiter keeps
    // finished children from lingering as zombies.
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        pid_t waited = 0;
        // Retries only when a signal interrupts the wait; any other failure leaves `waited`
        // negative and reports -1, as does a child ended by a signal.
        while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        tellEnded(ended, waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return 0;
}

namespace uitest {
int programsStarted() { return g_programsStarted.load(); }
} // namespace uitest

std::string GetProgramDirectory() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminating byte, and a length that fills the whole buffer may be a cut-off
    // path, so it is refused. "/opt/app/run" gives "/opt/app"; "/run" gives "/".
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::string();
    path.resize(static_cast<size_t>(length));
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

int LaunchExecutableFromFolder(const std::string &folder, const std::vector<std::string> &argv, ProgramEnded ended) {
    // Only a bare program name is accepted, so the result always lies directly in the folder.
    if (argv.empty() || argv[0].empty() || argv[0].find('/') != std::string::npos) return -1;
    std::string directory = folder.empty() ? GetProgramDirectory() : folder;
    if (directory.empty()) return -1;
    // A path with a '/' is never searched for in PATH.
    std::string program = directory;
    if (program.back() != '/') program += '/';
    program += argv[0];
    if (program[0] != '/' && program.rfind("./", 0) != 0) program = "./" + program;
    if (!FileExists(program) || access(program.c_str(), X_OK) != 0) return -1;
    std::vector<std::string> args = argv;
    args[0] = program;
    return LaunchExecutable(args, std::move(ended));
}

// The command is not passed on; xdg-open decides which page to show.
int ShowHtmlHelp(const std::string &helpFile, int /*command*/, ProgramEnded viewerEnded) {
    if (!FileExists(helpFile)) return -1;
    return LaunchExecutable({"xdg-open", helpFile}, std::move(viewerEnded));
}

int InetLaunchDefaultWebBrowser(const std::string &address) {
    // rfind at position 0 tests a prefix, case-sensitively.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return -1;
    return LaunchExecutable({"xdg-open", address});
}

void GetTodayDate(int &month, int &day, int &year) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r fills a tm owned by the caller; tm_mon counts from 0 and tm_year from 1900.
    localtime_r(&now, &local);
    month = local.tm_mon + 1;
    day = local.tm_mday;
    year = local.tm_year + 1900;
}

double RandomSource::uniform(double min, double max) {
    // The negated test also returns min when either bound is NaN.
    if (!(max > min)) return min;
    // 53 random bits make a real in [0, 1]; mapping it ourselves keeps the
    // numbers the same on every standard library.
    unsigned long long hi = engine_() >> 5, lo = engine_() >> 6; // 27 + 26 bits
    // hi holds the top 27 bits of one 32-bit draw and lo the top 26 of the next. All 53 bits set
    // divides to exactly 1, so max itself can come out; the clamp below catches rounding past max.
    double unit = static_cast<double>((hi << 26) | lo) / 9007199254740991.0; // 2^53 - 1
    double v = min + unit * (max - min);
    return v > max ? max : v;
}

int RandomSource::uniformInt(int min, int max) {
    if (max <= min) return min;
    // Computed in long long so max - min cannot overflow int; INT_MIN..INT_MAX gives a span of
    // 2^32.
    unsigned long long span = static_cast<unsigned long long>(static_cast<long long>(max) - min) + 1;
    // Rejection keeps every value equally likely.
    unsigned long long limit = (0x100000000ULL / span) * span;
    unsigned long long r;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(static_cast<long long>(min) + static_cast<long long>(r % span));
}

RandomSource &programRandomSource() {
    // Seeded with 1 on first use, so a run that never calls SetRandomSeed repeats its numbers.
    static RandomSource source(1);
    return source;
}

void SetRandomSeed(unsigned seed) {
    if (seed == 0)
        seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() ^
                                     std::chrono::steady_clock::now().time_since_epoch().count());
    programRandomSource().seed(seed);
}

double Random(double min, double max) { return programRandomSource().uniform(min, max); }
