#include <windows.h>

#include <cstdint>
#include <utility>

#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"

namespace geotest {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

std::optional<FolderLock> FolderLock::TryHold(const std::filesystem::path& folder, bool& busy) {
    // Shared with no one: a second holder's open fails with a sharing violation (or access
    // denied while the file is being deleted), and the file goes with its last handle.
    const HANDLE file =
        ::CreateFileW((folder / L".geotest-lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    busy = false;
    return FolderLock(reinterpret_cast<std::intptr_t>(file));
}

bool FolderWritable(const std::filesystem::path& folder) {
    return StagingCanBeMade(folder);
}

}  // namespace geotest
