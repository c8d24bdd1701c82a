// Stand-ins for outside programs (xdg-open, Mailpost): small shell scripts
// in a private folder, put first on PATH while the object lives. Each call
// records its arguments in a file of its own; the program being tested does
// not wait for what it starts, so the reader waits for the calls to arrive:
// one for each program started while the stubs are up, every one of which
// must be a stub.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testhooks.h"
#include "platform/userint.h"

class StubPrograms {
public:
    StubPrograms()
    {
        char pattern[] = "/tmp/quorel-stubs-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            folder_ = pattern;
        std::filesystem::create_directories(folder_ / "calls");
        const char *path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        oldPath_ = path ? path : "";
        setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~StubPrograms()
    {
        if (hadPath_)
            setenv("PATH", oldPath_.c_str(), 1);
        else
            unsetenv("PATH");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    StubPrograms(const StubPrograms &) = delete;
    StubPrograms &operator=(const StubPrograms &) = delete;

    const std::filesystem::path &folder() const { return folder_; }

    // A program `name` that records "name" and its arguments, one a line,
    // then runs `ending` (a shell command, e.g. "exit 3").
    void add(const std::string &name, const std::string &ending = "exit 0")
    {
        std::filesystem::path stub = folder_ / name;
        std::string calls = (folder_ / "calls").string();
        std::ofstream(stub) << "#!/bin/sh\n"
                            << "f='" << calls << "/.'$$\n"
                            << "{ printf '%s\\n' '" << name << "'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$f\"\n"
                            << "mv \"$f\" '" << calls << "/'$$\n"
                            << ending << "\n";
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }

    // The calls recorded so far: each the program's name and its arguments.
    std::vector<std::vector<std::string>> calls() const
    {
        std::vector<std::vector<std::string>> all;
        for (const auto &entry : std::filesystem::directory_iterator(folder_ / "calls")) {
            if (entry.path().filename().string()[0] == '.')
                continue;
            std::vector<std::string> lines;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            all.push_back(lines);
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    // The calls, once `count` have arrived and so has the call of every
    // program started since these stubs were put on PATH (a minute at most:
    // a started program may take its time on a busy machine, and the wait
    // ends as soon as they are there). A call too many is seen, however
    // late it comes: its program was started, so it is waited for.
    std::vector<std::vector<std::string>> waitForCalls(std::size_t count) const
    {
        using namespace std::chrono;
        auto deadline = steady_clock::now() + seconds(60);
        auto arrived = [this, count] {
            const std::size_t have = calls().size();
            return have >= count && have >= startedSince();
        };
        while (!arrived() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        return calls();
    }
    // Programs started since the stubs were put on PATH.
    std::size_t startedSince() const
    {
        return static_cast<std::size_t>(uitest::programsStarted() - startedBefore_);
    }

    // The messages shown so far, after serving the event loop until `count`
    // have been shown (at most a minute, for a busy machine): a started
    // program's end is told to the program through its event loop.
    static std::vector<uitest::PopupRecord> waitForMessages(std::size_t count)
    {
        using namespace std::chrono;
        auto shown = [] {
            std::vector<uitest::PopupRecord> messages;
            for (const uitest::PopupRecord &popup : uitest::popupLog())
                if (popup.kind == "message" || popup.kind == "generic")
                    messages.push_back(popup);
            return messages;
        };
        auto deadline = steady_clock::now() + seconds(60);
        while (shown().size() < count && steady_clock::now() < deadline) {
            ProcessSystemEvents();
            std::this_thread::sleep_for(milliseconds(10));
        }
        return shown();
    }

private:
    std::filesystem::path folder_;
    std::string oldPath_;
    bool hadPath_ = false;
    int startedBefore_ = uitest::programsStarted();
};
