// Small services of the desktop the program uses: file existence, the help
// viewer and web browser, starting programs, today's date and random
// numbers.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

// 1 when the path names an existing file (size, when given, in bytes), 0 when
// not.
int FileExists(const std::string &path, long long *size = nullptr);

// Told, on the user-interface thread and from its event loop, how a
// started program ended: its exit status, or -1 when a signal ended it.
// Never called when the program did not start (the launch returned -1), nor
// once the event loop is gone.
using ProgramEnded = std::function<void(int status)>;

// Starts `argv[0]` (looked up in PATH when it has no '/') with exactly these
// arguments; no shell ever sees them. Does not wait; the child is reaped in
// the background, and `ended` (when given) hears how it ended. 0 when
// started, -1 when it could not be.
int LaunchExecutable(const std::vector<std::string> &argv, ProgramEnded ended = {});

// The folder of the running program's file ("/.../build/run"), without a
// trailing '/'; "" when it cannot be found.
std::string GetProgramDirectory();
// Starts the program `folder`/`argv[0]` (folder "" = GetProgramDirectory())
// with exactly these arguments. The program is never looked up in PATH, so
// a same-named program elsewhere cannot stand in for it. Does not wait.
// 0 when started, -1 when the file is missing, not executable or could not
// be started.
int LaunchExecutableFromFolder(const std::string &folder, const std::vector<std::string> &argv,
                               ProgramEnded ended = {});

// Opens a help file with the desktop's viewer (xdg-open). The page shown
// (contents, index) is the viewer's choice; 0 when the viewer was started.
inline constexpr int HELP_SHOW_CONTENTS = 1;
inline constexpr int HELP_SHOW_INDEX = 2;
// `viewerEnded` hears how the viewer ended (xdg-open: 0 shown, 3 no program
// to show it, 4 the program failed).
int ShowHtmlHelp(const std::string &helpFile, int command, ProgramEnded viewerEnded = {});
// Opens an http:// or https:// address in the default web browser
// (xdg-open); 0 when started, -1 for any other kind of address (a file or a
// program name must never reach the browser launcher from a setting).
int InetLaunchDefaultWebBrowser(const std::string &address);

// Today's date from the local clock: month 1..12, day 1..31, four-digit year.
void GetTodayDate(int &month, int &day, int &year);

// A seedable source of random numbers: std::mt19937, whose sequence the C++
// standard fixes, with our own mapping to ranges, so a seed gives the same
// numbers on every machine and library.
class RandomSource {
public:
    explicit RandomSource(unsigned seed = 1) : engine_(seed) {}
    void seed(unsigned seed) { engine_.seed(seed); }
    // Uniform real in [min, max] (min when max <= min).
    double uniform(double min, double max);
    // Uniform integer in [min, max] (min when max <= min).
    int uniformInt(int min, int max);

private:
    std::mt19937 engine_;
};

// The program-wide source behind Random: seed 0 seeds from the clock.
void SetRandomSeed(unsigned seed);
double Random(double min, double max);
RandomSource &programRandomSource();
