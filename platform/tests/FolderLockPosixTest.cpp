// Suite: the folder lock on POSIX when the descriptor it gets is 0: a program started with its
// standard input closed (from cron, or `geotest-cli build … <&-`) still locks, and lets go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
