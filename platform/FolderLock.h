#pragma once
// One writer at a time in a folder, across processes: the host's standard advisory lock (flock on
// the folder itself on POSIX; on Windows an exclusively opened, delete-on-close file in it). The
// host releases it when the holder ends, however it ends, and nothing is left in the folder.
//
// Also here: pushing a written file's bytes to the disk, so that a record written before a step
// survives a power cut after it.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace geotest {

class FolderLock {
  public:
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // The lock on an existing folder, or nothing: with busy set when another holder has it,
    // cleared when the folder cannot be locked at all (missing, not a folder, no access).
    static std::optional<FolderLock> TryHold(const std::filesystem::path& folder, bool& busy);

  private:
    explicit FolderLock(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;  // backend hook: a descriptor on POSIX, a HANDLE on Windows
};

// Whether this process can make files and folders in an existing folder, as a save into it must.
// Where the kernel decides that itself (a local disk on Linux), it is asked; elsewhere (a network
// share or FUSE, whose server may refuse what the permission bits allow; Windows, with its access
// lists) only trying tells: the swap's staging folder is made and removed again.
bool FolderWritable(const std::filesystem::path& folder);

}  // namespace geotest
