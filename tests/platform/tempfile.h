// A temporary file name of this test process: several test programs (and
// several checkouts) run at once on one machine and share the temp folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

inline std::string tempPath(const std::string &name) {
    return testing::TempDir() + "quorel_platform_" + std::to_string(getpid()) + "_" + name;
}
