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
#include <filesystem>
#include <string>
#include <string_view>

namespace geotest {

enum class FileErrorKind {
    NotFound,          // the file is missing from an existing folder
    PathNotFound,      // a folder on the way is missing (or is not a folder)
    TooManyOpenFiles,  // the process or the system is out of file handles
    AccessDenied,      // refused by the host, or not a regular file
    Other,             // anything else; HostError tells what
};

struct FileError {
    FileErrorKind Kind = FileErrorKind::Other;
    int HostError = 0;     // errno on POSIX, GetLastError() on Windows
    std::string HostPath;  // absolute host path (UTF-8) of the file asked for
};

// How the host's error code of a failed open or lookup is classed.
FileErrorKind ErrorKindOfHostError(int hostError);

// The runtime library's message for a failed open: "File not found", "Invalid filename",
// "Too many open files", "File access denied" or "I/O error N".
std::string InOutErrorMessage(const FileError& error);

// The runtime library's message for a failed read: "I/O error N".
std::string ReadErrorMessage(int hostError);

// Text the host gives (error texts and the like) converted from its encoding (the locale's on
// POSIX) to Windows-1251: the one place where host text enters the program's messages.
std::string HostTextToCp1251(std::string_view text);

// The host's own text for an error code, in the system's language, in Windows-1251, without
// trailing blanks, line breaks and full stops.
std::string HostErrorText(int hostError);

// The host's error code for running out of memory (ENOMEM, ERROR_NOT_ENOUGH_MEMORY).
int HostOutOfMemoryError();

// The class library's message for a file it cannot open:
// Cannot open file "<absolute path>". <host's error text>
std::string CannotOpenMessage(const FileError& error);

// Where a formed path leads. HostPath is absolute, in UTF-8; components that exist are
// spelled as on disk, the rest as the path formed them. HostError is 0 when the path leads to
// something; otherwise it and ErrorKind tell why the lookup stopped.
struct ResolvedPath {
    std::string HostPath;
    FileErrorKind ErrorKind = FileErrorKind::Other;
    int HostError = 0;
};
ResolvedPath ResolveFormedPath(std::string_view formedPath);

// A host path below the current folder as relative to it, with "/" between components (as a
// teacher reads it); any other path unchanged.
std::string RelativeToCurrentFolder(const std::string& hostPath);

// A host name (UTF-8) with its letter case folded, as names are matched where the host does not
// (ASCII and Cyrillic letters); bytes that are not UTF-8 stand for themselves.
std::u32string FoldedName(std::string_view name);

// Host paths (UTF-8) as std::filesystem paths and back, whatever the host's narrow encoding.
std::filesystem::path FsPath(const std::string& hostPath);
std::string HostPathOf(const std::filesystem::path& path);

// Makes a folder (UTF-8 host path) the current one; on failure says why, in UTF-8.
bool EnterFolder(const std::string& hostPath, std::string& why);

// At most the first limit bytes of a host file; empty when it cannot be read.
std::string ReadFilePrefix(const std::string& hostPath, std::size_t limit);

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
    // Reads from an absolute offset.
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
