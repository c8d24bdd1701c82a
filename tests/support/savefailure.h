// What the tests of a replaced file look at: its bytes, the files beside it
// (no temporary may be left), and a save whose writes come up short.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/filetext.h"

// The names in the folder, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `save` under a file size limit of `bytes`, so its writes come up
// short as they do on a full disk; `result` gets what it returned. Call it
// inside ASSERT_NO_FATAL_FAILURE.
inline void saveWithShortWrites(rlim_t bytes, const std::function<int()> &save, int *result)
{
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    *result = save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}
