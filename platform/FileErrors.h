#pragma once
// How a host file operation fails, and the runtime library's messages for it: the words the
// program's error boxes have always used.

#include <string>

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

// The host's error code for running out of memory (ENOMEM, ERROR_NOT_ENOUGH_MEMORY).
int HostOutOfMemoryError();

// The class library's message for a file it cannot open:
// Cannot open file "<absolute path>". <host's error text>
std::string CannotOpenMessage(const FileError& error);

}  // namespace geotest
