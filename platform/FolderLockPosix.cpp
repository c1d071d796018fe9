#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"

namespace geotest {
namespace {

// Whether folder is on a local file system whose permissions the kernel checks alone, so that
// access() tells what making a file there would meet (read-only mounts and media included).
bool KernelDecidesAccess(const std::filesystem::path& folder) {
#ifdef __linux__
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case MSDOS_SUPER_MAGIC:  // FAT, as on USB sticks
        case EXFAT_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case SQUASHFS_MAGIC:
        case ISOFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
#else
    (void)folder;
    return false;
#endif
}

}  // namespace

bool FolderWritable(const std::filesystem::path& folder) {
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    if (KernelDecidesAccess(folder)) return true;
    return StagingCanBeMade(folder);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // The descriptor held here until now goes to other, whose destructor closes it.
    std::swap(handle_, other.handle_);
    return *this;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::optional<FolderLock> FolderLock::TryHold(const std::filesystem::path& folder, bool& busy) {
    busy = false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

}  // namespace geotest
