/*
 * Holds the lock as an open descriptor of the folder: TryHold opens and locks it, moves pass it
 * on, and the destructor closes it, which releases the lock. A handle_ of -1 owns nothing.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/FolderLock.h"

namespace geotest {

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
