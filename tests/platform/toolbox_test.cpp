#include "platform/toolbox.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

TEST(Toolbox, FileExistsTellsFilesFromDirectoriesAndNothing) {
    std::string path = tempPath("exists.txt");
    std::ofstream(path) << "12345";
    long long size = -1;
    EXPECT_EQ(FileExists(path, &size), 1);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(FileExists(testing::TempDir()), 0);
    EXPECT_EQ(FileExists(path + ".missing", &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(FileExists(""), 0);
}

TEST(Toolbox, LaunchesWithArgumentsAndNoShell) {
    std::string out = tempPath("launched.txt");
    std::remove(out.c_str());
    // An argument full of shell syntax reaches the program untouched.
    ASSERT_EQ(LaunchExecutable({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", "a; rm -rf / $(x) `y`", out}), 0);
    // The program runs on its own: waited for until it has written (a
    // minute at most, for a busy machine; the wait ends once it has).
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.empty() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(out);
        std::getline(in, text);
        if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(text, "a; rm -rf / $(x) `y`");
    EXPECT_EQ(LaunchExecutable({"/nonexistent/program"}), -1);
    EXPECT_EQ(LaunchExecutable({}), -1);
}

TEST(Toolbox, TodayIsAPlausibleDate) {
    int m = 0, d = 0, y = 0;
    GetTodayDate(m, d, y);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 31);
    EXPECT_GE(y, 2020);
}

TEST(Toolbox, RandomSourceIsSeededAndStaysInRange) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        double x = a.uniform(0, 10);
        EXPECT_EQ(x, b.uniform(0, 10));
        differs |= x != c.uniform(0, 10);
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 10.0);
    }
    EXPECT_TRUE(differs);
    // The mapping is our own, so a seed gives these numbers everywhere.
    RandomSource fixed(5489);
    EXPECT_EQ(fixed.uniformInt(0, 9), static_cast<int>(3499211612u % 10u));
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = a.uniformInt(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(a.uniform(5, 5), 5.0);
    EXPECT_EQ(a.uniformInt(9, 2), 9);
    SetRandomSeed(7);
    double first = Random(0, 1);
    SetRandomSeed(7);
    EXPECT_EQ(Random(0, 1), first);
}
