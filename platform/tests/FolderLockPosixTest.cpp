// Suite: the folder lock on POSIX: what a holder is told, no descriptor left behind by a try
// that fails (a build waiting for another tries again ten times a second), and the
// descriptor 0 (a program started with its standard input closed, from cron or with `<&-`).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include "platform/FolderLock.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

// Closes standard input for one test and gives it back after, so the lock's open gets 0.
class StandardInputClosed {
  public:
    StandardInputClosed() : saved_(::dup(0)) { ::close(0); }
    ~StandardInputClosed() {
        ::dup2(saved_, 0);
        ::close(saved_);
    }

  private:
    int saved_;
};

std::ptrdiff_t OpenDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

TEST(FolderLock, ATryThatFailsSaysWhyAndKeepsNothingOpen) {
    testing::TempDir dir;
    bool busy = false;
    const auto held = FolderLock::TryHold(dir.Path(), busy);
    ASSERT_TRUE(held.has_value());
    const auto before = OpenDescriptors();
    for (int retry = 0; retry < 50; ++retry) {
        busy = false;
        EXPECT_FALSE(FolderLock::TryHold(dir.Path(), busy).has_value());
        EXPECT_TRUE(busy);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "each busy try closes what it opened";
    busy = true;
    EXPECT_FALSE(FolderLock::TryHold(dir.Path() / "missing", busy).has_value());
    EXPECT_FALSE(busy) << "a folder that is not there is not busy";
    dir.Write("file", "x");
    busy = true;
    EXPECT_FALSE(FolderLock::TryHold(dir.Path() / "file", busy).has_value());
    EXPECT_FALSE(busy) << "nor is a file";
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(FolderLock, HoldsAndLetsGoWithStandardInputClosed) {
    testing::TempDir dir;
    bool busy = true;
    {
        StandardInputClosed closed;
        {
            auto lock = FolderLock::TryHold(dir.Path(), busy);
            ASSERT_TRUE(lock.has_value());
            EXPECT_FALSE(busy);
            EXPECT_EQ(::fcntl(0, F_GETFD), FD_CLOEXEC) << "the lock is descriptor 0";
            bool other = false;
            EXPECT_FALSE(FolderLock::TryHold(dir.Path(), other).has_value());
            EXPECT_TRUE(other) << "a second holder is told the folder is busy";
        }
        EXPECT_EQ(::fcntl(0, F_GETFD), -1) << "the lock's descriptor is closed";
        EXPECT_TRUE(FolderLock::TryHold(dir.Path(), busy).has_value()) << "let go when destroyed";
    }
}

}  // namespace
}  // namespace geotest
