#include "platform/toolbox.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

int FileExists(const std::string &path, long long *size) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        if (size) *size = 0;
        return 0;
    }
    if (size) *size = static_cast<long long>(st.st_size);
    return 1;
}

int LaunchExecutable(const std::vector<std::string> &argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    // The program never waits for what it starts; a detached waiter keeps
    // finished children from lingering as zombies.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

int ShowHtmlHelp(const std::string &helpFile, int /*command*/) {
    if (!FileExists(helpFile)) return -1;
    return LaunchExecutable({"xdg-open", helpFile});
}

int InetLaunchDefaultWebBrowser(const std::string &address) {
    if (address.empty()) return -1;
    return LaunchExecutable({"xdg-open", address});
}

void GetTodayDate(int &month, int &day, int &year) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    month = local.tm_mon + 1;
    day = local.tm_mday;
    year = local.tm_year + 1900;
}

double RandomSource::uniform(double min, double max) {
    if (!(max > min)) return min;
    // 53 random bits make a real in [0, 1]; mapping it ourselves keeps the
    // numbers the same on every standard library.
    unsigned long long hi = engine_() >> 5, lo = engine_() >> 6; // 27 + 26 bits
    double unit = static_cast<double>((hi << 26) | lo) / 9007199254740991.0; // 2^53 - 1
    double v = min + unit * (max - min);
    return v > max ? max : v;
}

int RandomSource::uniformInt(int min, int max) {
    if (max <= min) return min;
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
