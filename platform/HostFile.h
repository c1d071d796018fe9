#pragma once
// Files as the program names them: a relative path formed with "\" between components
// ("Answer\Answer 3.txt"), resolved against the current working directory. Two backends, chosen
// at build time:
//
// POSIX (HostFilePosix.cpp): each component is matched exactly first, else without regard to
// letter case (ASCII and Cyrillic letters of UTF-8 names). When several entries of a folder match
// only without regard to case, the first of them in byte order of the host names is taken, so
// the choice never depends on the order the folder lists them in. Only regular files are opened:
// a folder, FIFO, device or socket in a file's place is refused as access denied, without being
// opened in a way that could block.
//
// Win32 (HostFileWin32.cpp): the formed path is used as it stands; case is the file system's own
// business. Files are opened for reading, sharing read access only, so a file another program
// holds open for writing cannot be opened.
//
// Host paths are UTF-8 in both; formed paths are Windows-1251.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileErrors.h"

namespace geotest {

class ReadOnlyFile;

// At most the first limit bytes of a host file; empty when it cannot be read.
std::string ReadFilePrefix(const std::string& hostPath, std::size_t limit);
// The same for a file already open, read from its start with ReadAt.
std::string ReadFilePrefix(ReadOnlyFile& file, std::size_t limit);

// A regular file open for reading only; move-only, closed on destruction.
class ReadOnlyFile {
  public:
    ReadOnlyFile() = default;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Opens a formed path; returns false and fills error on failure.
    bool OpenFormed(std::string_view formedPath, FileError& error);
    // Opens a host path (UTF-8, absolute or relative to the working directory) as it is.
    bool OpenHost(const std::string& hostPath, FileError& error);

    bool IsOpen() const { return handle_ != kNoHandle; }
    const std::string& HostPath() const { return hostPath_; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }

    // Reads up to size bytes; returns the count, 0 at the end of the file, -1 on a failure
    // with hostError set. Interrupted reads are retried.
    std::ptrdiff_t Read(void* buffer, std::size_t size, int& hostError);
    // Reads from an absolute offset. On POSIX the reading position for Read stays where it was;
    // on Windows it moves to the end of what was read, so a Read after it goes on from there.
    std::ptrdiff_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset, int& hostError);

    void Close();

  private:
    // A file descriptor on POSIX, a HANDLE on Windows; -1 is neither.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::uint64_t size_ = 0;
    std::string hostPath_;
};

}  // namespace geotest
