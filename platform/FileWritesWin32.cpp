/*
 * Flushes a file through a Win32 handle; keeping the owner takes no work here and reports success.
 */
#include <windows.h>

#include "platform/FileWrites.h"

namespace geotest {

bool KeepOwner(const std::filesystem::path&, const std::filesystem::path&) {
    return true;
}

bool FlushToDisk(const std::filesystem::path& path) {
    // FlushFileBuffers needs a handle with write access. A folder does not open without
    // FILE_FLAG_BACKUP_SEMANTICS, so one yields false.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::FlushFileBuffers(file) != 0;
    ::CloseHandle(file);
    return ok;
}

}  // namespace geotest
