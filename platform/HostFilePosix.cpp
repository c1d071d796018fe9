// Host files on POSIX: formed paths matched without regard to case, only regular files opened.
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"

namespace geotest {
namespace {

std::string JoinPath(const std::string& dir, std::string_view name) {
    std::string out = dir;
    // The root folder already ends in a slash, so "/" and "a" give "/a" and not "//a".
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace

// ENOENT alone cannot tell a missing file from a missing folder on the way to it;
// ResolveFormedPathIn makes that distinction itself.
FileErrorKind ErrorKindOfHostError(int err) {
    switch (err) {
        case ENOENT:
            return FileErrorKind::NotFound;
        case ENOTDIR:
            return FileErrorKind::PathNotFound;
        case EMFILE:
        case ENFILE:
            return FileErrorKind::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
            return FileErrorKind::AccessDenied;
        default:
            return FileErrorKind::Other;
    }
}

namespace {

// Finds the entry of dir whose name equals name without regard to case; the first such
// entry in byte order. Returns an empty string when there is none.
std::string FindFolded(const std::string& dir, std::string_view name, int& err) {
    // An empty result with err at 0 means the folder was opened and no match was seen; otherwise
    // err holds the reason opendir failed.
    err = 0;
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) {
        err = errno;
        return {};
    }
    const std::u32string wanted = FoldedName(name);
    std::string best;
    while (const dirent* entry = ::readdir(handle)) {
        const std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (FoldedName(candidate) != wanted) continue;
        // The name is copied because the next readdir may overwrite the entry. Keeping the
        // smallest makes the result independent of listing order: of "A.txt" and "a.txt", "A.txt"
        // wins.
        if (best.empty() || candidate < best) best = candidate;
    }
    ::closedir(handle);
    return best;
}

}  // namespace

ResolvedPath ResolveFormedPath(std::string_view formedPath) {
    return ResolveFormedPathIn(CurrentFolder(), formedPath);
}

// Walks down from folder one component at a time, extending path with the spelling found on disk.
// The first failure fixes HostError and ErrorKind; later components are only appended, so the
// message can still name the whole path.
ResolvedPath ResolveFormedPathIn(const std::string& folder, std::string_view formedPath) {
    ResolvedPath result;
    std::string path = folder;

    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= formedPath.size()) {
        // With no further backslash, end becomes the full length and start then passes it, which
        // ends the loop.
        const std::size_t end = std::min(formedPath.find('\\', start), formedPath.size());
        // Empty pieces are dropped, so "\A\\B" gives A and B, and a leading backslash still starts
        // from folder. The split comes before the conversion, on the Windows-1251 bytes.
        if (end > start) components.push_back(Cp1251ToUtf8(formedPath.substr(start, end - start)));
        start = end + 1;
    }

    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string exact = JoinPath(path, components[i]);
        // Once something is missing or refused, the rest is spelled as formed.
        if (result.HostError != 0) {
            path = exact;
            continue;
        }
        struct stat st {};
        // lstat does not follow a link, so a link whose target is missing still counts as an exact
        // match; OpenHost, which uses stat, then reports the missing target.
        if (::lstat(exact.c_str(), &st) == 0) {
            path = exact;
            continue;
        }
        // Saved at once, because the calls below can change errno.
        int err = errno;
        // Only a missing name is worth a search by folded case. Other errors, such as a refused
        // folder or a file in a folder's place, are reported as they are.
        if (err == ENOENT) {
            int dirErr = 0;
            const std::string found = FindFolded(path, components[i], dirErr);
            if (!found.empty()) {
                path = JoinPath(path, found);
                continue;
            }
            // A folder may allow lookups by name but not listing. Then a name in another letter
            // case cannot be ruled out, so the answer is access denied and not "not found".
            if (dirErr == EACCES) err = EACCES;
        }
        const bool last = i + 1 == components.size();
        result.HostError = err;
        // For "Answer\1.txt", a missing Answer gives PathNotFound, while a missing 1.txt inside an
        // existing Answer gives NotFound.
        result.ErrorKind = err == ENOENT
                               ? (last ? FileErrorKind::NotFound : FileErrorKind::PathNotFound)
                               : ErrorKindOfHostError(err);
        path = exact;
    }
    result.HostPath = path;
    return result;
}

std::string ProgramFile() {
    std::error_code ec;
    // This link is a Linux feature; where it cannot be read, the result is empty.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string HostTextToCp1251(std::string_view text) {
    const std::string_view codeset = ::nl_langinfo(CODESET);
    if (codeset == "UTF-8") return Utf8ToCp1251(text);
    // Any other locale encoding goes through UTF-8; what iconv cannot take becomes "?".
    iconv_t cd = ::iconv_open("UTF-8", std::string(codeset).c_str());
    // With no converter for the locale's encoding, the text is taken as UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return Utf8ToCp1251(text);
    std::string in(text);
    std::string utf8;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    // Each pass converts as much as fits in chunk, and iconv advances inPtr and inLeft itself.
    while (inLeft > 0) {
        char chunk[256];
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        utf8.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        // E2BIG only means that chunk is full, so the next pass goes on from the same place. After
        // any other error one input byte is skipped, which guarantees that the loop ends.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            utf8 += '?';
            ++inPtr;
            --inLeft;
        }
    }
    ::iconv_close(cd);
    return Utf8ToCp1251(utf8);
}

int HostOutOfMemoryError() {
    return ENOMEM;
}

std::string HostErrorText(int hostErrno) {
    char buffer[512];
    // GNU strerror_r returns the text, which may or may not live in buffer.
    const char* text = ::strerror_r(hostErrno, buffer, sizeof buffer);
    std::string out = HostTextToCp1251(text);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' ||
                            out.back() == '\n' || out.back() == '.')) {
        out.pop_back();
    }
    return out;
}

void ReadOnlyFile::Close() {
    // Closing twice is harmless: the handle is reset below, and OpenHost, the move assignment and
    // the destructor can all call this without checking.
    if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

bool ReadOnlyFile::OpenFormed(std::string_view formedPath, FileError& error) {
    const ResolvedPath resolved = ResolveFormedPath(formedPath);
    if (resolved.HostError != 0) {
        // OpenHost closes the earlier file first; this does the same when the lookup fails before
        // reaching it, so a failed open never leaves the old file in use.
        Close();
        error = FileError{resolved.ErrorKind, resolved.HostError, resolved.HostPath};
        return false;
    }
    return OpenHost(resolved.HostPath, error);
}

bool ReadOnlyFile::OpenHost(const std::string& hostPath, FileError& error) {
    Close();
    // The error number arrives by value, since CurrentFolder may change errno while the message
    // path is built.
    const auto fail = [&](int err, FileErrorKind kind) {
        // Messages name the file by its absolute path.
        error = FileError{
            kind, err, hostPath.starts_with('/') ? hostPath : JoinPath(CurrentFolder(), hostPath)};
        return false;
    };
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return fail(errno, ErrorKindOfHostError(errno));
    // Checked before opening: opening a FIFO or a device can block or have effects.
    if (!S_ISREG(st.st_mode)) return fail(EACCES, FileErrorKind::AccessDenied);

    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since the check.
    // O_NOCTTY stops a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno, ErrorKindOfHostError(errno));
    // The entry may have been replaced between the check and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EACCES, FileErrorKind::AccessDenied);
    }
    // The fields are set only after all checks have passed, and the size comes from the opened
    // descriptor, not from the earlier stat by name.
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    hostPath_ = hostPath;
    return true;
}

// The count may be smaller than size before the end of the file, so a caller needing an exact
// amount has to loop, as ReadFilePrefix does with ReadAt.
std::ptrdiff_t ReadOnlyFile::Read(void* buffer, std::size_t size, int& hostErrno) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        hostErrno = errno;
        return -1;
    }
}

std::ptrdiff_t ReadOnlyFile::ReadAt(void* buffer, std::size_t size, std::uint64_t offset,
                                    int& hostErrno) {
    for (;;) {
        // pread takes its own offset and leaves the descriptor's position alone, so calls can be
        // mixed with Read.
        const ssize_t n =
            ::pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        hostErrno = errno;
        return -1;
    }
}

}  // namespace geotest
