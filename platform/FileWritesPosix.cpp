/*
 * Implements the write helpers with stat, chown and fsync, returning false as soon as a call
 * fails.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileWrites.h"

namespace geotest {

bool KeepOwner(const std::filesystem::path& model, const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(model.c_str(), &st) != 0) return false;
    return ::chown(file.c_str(), st.st_uid, st.st_gid) == 0;
}

bool FlushToDisk(const std::filesystem::path& path) {
    // fsync accepts a read-only descriptor, and a folder cannot be opened for writing, so this
    // mode serves both.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace geotest
