// Suite: the folder lock on POSIX: what a holder is told, no descriptor left behind by a try
// that fails (a build waiting for another tries again ten times a second), and the
// descriptor 0 (a program started with its standard input closed, from cron or with `<&-`).
// Whether a folder can be written: the kernel's answer is what trying finds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "testing/SmallDisk.h"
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

// The kernel's answer (FolderWritable) and trying (StagingCanBeMade) agree, and neither leaves
// anything: a folder on the disk, one that is not there, a USB stick's file system before and
// after it is mounted read-only (root only: the mount).
TEST(FolderWritable, IsWhatMakingAFolderThereFinds) {
    testing::TempDir dir;
    for (const auto& writable : {FolderWritable, StagingCanBeMade}) {
        EXPECT_TRUE(writable(dir.Path()));
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "the try is removed";
        EXPECT_FALSE(writable(dir.Path() / "missing"));
    }
    if (::geteuid() != 0) GTEST_SKIP() << "the read-only mount needs root";
    testing::SmallDisk stick(dir.Path() / "stick", "1m");
    ASSERT_TRUE(stick.Mounted());
    EXPECT_TRUE(FolderWritable(dir.Path() / "stick"));
    ASSERT_TRUE(stick.MakeReadOnly());
    for (const auto& writable : {FolderWritable, StagingCanBeMade})
        EXPECT_FALSE(writable(dir.Path() / "stick"));
}

TEST(Unprivileged, AFolderThePermissionBitsCloseIsNotWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the permission bits";
    testing::TempDir dir;
    const std::filesystem::path closed = dir.Path() / "closed";
    std::filesystem::create_directory(closed);
    std::filesystem::permissions(closed, static_cast<std::filesystem::perms>(0555));
    for (const auto& writable : {FolderWritable, StagingCanBeMade}) EXPECT_FALSE(writable(closed));
    std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(closed));
}

}  // namespace
}  // namespace geotest
