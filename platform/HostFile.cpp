/*
 * Supplies the parts of host file access that do not depend on the backend: folded names, error
 * texts, path conversion, changes of the working directory, and the move and clean-up of
 * ReadOnlyFile. Host paths pass between UTF-8 strings and std::filesystem through FsPath and
 * HostPathOf. The working directory is shared by the whole process, so relative paths used while
 * InFolder runs its work resolve in the folder it entered.
 */
#include "platform/HostFile.h"
#include "platform/FileErrors.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"

#include <algorithm>
#include <utility>

#include "platform/Cp1251.h"

namespace geotest {

namespace {

// Letter case folding for name matching: ASCII, and the Cyrillic capitals U+0400..U+042F.
char32_t FoldCase(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + ('a' - 'A');
    // These capitals lie 0x20 below their small letters: U+0410 becomes U+0430.
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
    // This block lies 0x50 below its small letters: U+0401 becomes U+0451.
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
    return cp;
}

}  // namespace

std::u32string FoldedName(std::string_view name) {
    std::u32string out;
    out.reserve(name.size());
    ForEachUtf8(name, [&](char32_t cp, std::size_t) { out += FoldCase(cp); });
    return out;
}

std::string InOutErrorMessage(const FileError& error) {
    switch (error.Kind) {
        case FileErrorKind::NotFound:
            return "File not found";
        case FileErrorKind::PathNotFound:
            return "Invalid filename";
        case FileErrorKind::TooManyOpenFiles:
            return "Too many open files";
        case FileErrorKind::AccessDenied:
            return "File access denied";
        case FileErrorKind::Other:
            break;
    }
    return ReadErrorMessage(error.HostError);
}

std::string ReadErrorMessage(int hostError) {
    return "I/O error " + std::to_string(hostError);
}

std::string CannotOpenMessage(const FileError& error) {
    return "Cannot open file \"" + Utf8ToCp1251(error.HostPath) + "\". " +
           HostErrorText(error.HostError);
}

std::filesystem::path FsPath(const std::string& hostPath) {
    return std::filesystem::path(std::u8string(hostPath.begin(), hostPath.end()));
}

std::string HostPathOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string RelativeToFolder(const std::string& hostPath, const std::string& folder) {
    const std::filesystem::path relative = FsPath(hostPath).lexically_relative(FsPath(folder));
    // The comparison is textual and follows no links. From /a/b, /a/b/c.txt gives c.txt, while
    // /a/x gives ../x and so comes back unchanged, as does a path with no relative form.
    if (relative.empty() || *relative.begin() == "..") return hostPath;
    return HostPathOf(relative.generic_u8string());
}

std::string CurrentFolder() {
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string(".") : HostPathOf(current);
}

bool EnterFolder(const std::string& hostPath, std::string& why) {
    std::error_code ec;
    std::filesystem::current_path(FsPath(hostPath), ec);
    if (!ec) return true;
    why = Cp1251ToUtf8(HostTextToCp1251(ec.message()));
    return false;
}

bool InFolder(const std::string& hostPath, const std::function<void()>& work, std::string& why) {
    std::error_code ec;
    const std::filesystem::path before = std::filesystem::current_path(ec);
    if (ec) {
        why = Cp1251ToUtf8(HostTextToCp1251(ec.message()));
        return false;
    }
    if (!EnterFolder(hostPath, why)) return false;
    try {
        work();
    } catch (...) {
        // The error code overload does not throw for a failed return to the old folder, so the
        // exception from work is the one the caller sees.
        std::filesystem::current_path(before, ec);
        throw;
    }
    // False here means that work has already run, unlike the two earlier returns.
    return EnterFolder(HostPathOf(before), why);
}

std::string ReadFilePrefix(const std::string& hostPath, std::size_t limit) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(hostPath, error)) return {};
    return ReadFilePrefix(file, limit);
}

std::string ReadFilePrefix(ReadOnlyFile& file, std::size_t limit) {
    // The minimum is taken in 64 bits, so a file larger than size_t is cut to limit before the
    // cast.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(limit, file.Size())), '\0');
    std::size_t done = 0;
    int hostError = 0;
    while (done < bytes.size()) {
        const std::ptrdiff_t n =
            file.ReadAt(bytes.data() + done, bytes.size() - done, done, hostError);
        // Zero comes when the file has become shorter since it was opened. Like a failure, it ends
        // the loop and keeps what was read.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Drops the zero filling beyond the bytes really read.
    bytes.resize(done);
    return bytes;
}

// The source is left without a handle, so its destructor does not close the one taken over.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      size_(other.size_),
      hostPath_(std::move(other.hostPath_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this test a self-move would close the handle it is meant to keep.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        size_ = other.size_;
        hostPath_ = std::move(other.hostPath_);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    Close();
}

}  // namespace geotest
