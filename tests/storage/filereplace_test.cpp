// The mode a chosen file is written with: a new file gets what the umask
// allows at the time of the save, and the save reads the umask without
// setting it, so a file another thread creates meanwhile (the exchange's
// thread opens "sql.log") never gets a mask of 0 for a moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "storage/filereplace.h"

namespace {

class FileReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorel-filereplace-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        savedMask_ = umask(022);
        umask(savedMask_);
    }
    void TearDown() override
    {
        umask(savedMask_);
        std::filesystem::remove_all(folder_);
    }
    std::string path(const std::string &name) const { return (folder_ / name).string(); }

    static mode_t modeOf(const std::string &path)
    {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    static int writeText(std::FILE *file) { return std::fputs("text\n", file) < 0 ? EIO : 0; }

    std::filesystem::path folder_;
    mode_t savedMask_ = 022;
};

TEST_F(FileReplace, ANewFileGetsWhatTheUmaskAllowsAtTheTimeOfTheSave)
{
    struct Case {
        mode_t mask;
        mode_t expected;
    };
    const Case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}, {0, 0666}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        umask(c.mask);
        EXPECT_EQ(newFileMode(), c.expected);
        const std::string file = path("new" + std::to_string(n++) + ".csv");
        std::string error;
        ASSERT_EQ(replaceChosenFile(file, &error, writeText), 0) << error;
        EXPECT_EQ(modeOf(file), c.expected);
        // Reading it left the mask as it was.
        const mode_t now = umask(022);
        EXPECT_EQ(now, c.mask);
        umask(now);
    }
}

// Saves of new files beside a thread that creates files of its own: every
// file that thread makes gets the umask's mode. Reading the umask by setting
// it to 0 and back let some of them be created world-writable.
TEST_F(FileReplace, FilesOtherThreadsCreateDuringASaveKeepTheUmask)
{
    umask(022);
    std::atomic<bool> done{false};
    std::atomic<int> created{0}, wrongMode{0};
    std::thread other([&] {
        const std::string file = path("log");
        while (!done) {
            int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd < 0)
                continue;
            struct stat st {};
            if (fstat(fd, &st) == 0 && (st.st_mode & 07777) != 0644)
                wrongMode++;
            close(fd);
            unlink(file.c_str());
            created++;
        }
    });
    // The mode is asked for as often as a save asks, and more; the other
    // thread must have made its files meanwhile.
    int asked = 0;
    for (; asked < 20000 || created.load() < 200; asked++)
        if (newFileMode() != 0644)
            break;
    const std::string file = path("export.csv");
    std::string error;
    EXPECT_EQ(replaceChosenFile(file, &error, writeText), 0) << error;
    EXPECT_EQ(modeOf(file), 0644u);
    done = true;
    other.join();
    EXPECT_GE(asked, 20000);
    EXPECT_EQ(wrongMode.load(), 0) << "of " << created.load() << " files created beside " << asked << " reads";
}

}  // namespace
