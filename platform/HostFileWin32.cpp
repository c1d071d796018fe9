// Host files on Win32: formed paths used as they stand, opened for reading with read sharing
// only; the system's own error codes and texts.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"

namespace geotest {
namespace {

std::wstring WideFromCodePage(UINT codePage, std::string_view text) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures and the second one fills. The length is given explicitly, so no
    // terminating null is counted or written.
    const int size =
        ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(),
                          size);
    return out;
}

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // The result has two meanings: the length without the null when the path fits, or the size
        // needed including the null when it does not. A path of 300 characters returns 301 against
        // the first buffer of 260, and the loop asks again with 302. On failure the path comes
        // back as given.
        const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                           buffer.data(), nullptr);
        if (n == 0) return path;
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

// The full path with each existing component spelled as it is on disk. The working folder's
// part is kept as the program entered it: it is what paths are shown relative to, and looking
// up each of its components again for every file costs a folder search apiece.
std::wstring SpelledOnDisk(const std::wstring& full) {
    std::wstring out;
    std::size_t start = 0;
    std::error_code ec;
    std::wstring current =
        std::filesystem::current_path(ec).wstring();  // as the program entered it
    // The separator keeps "C:\Work" from matching the start of "C:\Workshop\a.txt".
    if (!current.empty() && current.back() != L'\\') current += L'\\';
    // A bare drive root such as "C:\" has 3 characters and is left to the next branch. The
    // comparison minds letter case, so a path that spells the working folder differently is looked
    // up from its root.
    if (current.size() > 3 && full.starts_with(current)) {
        out = current;
        start = current.size();
    } else if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
        // Keep the root ("C:\" or "\\server\share\") as it is.
        out = full.substr(0, 3);
        start = 3;
    } else if (full.starts_with(L"\\\\")) {
        // In "\\server\share\a.txt" the inner find stops at index 8, after "server", and the outer
        // one at 14, after "share". So start is 15 and the lookup begins with "a.txt".
        const std::size_t share = full.find(L'\\', full.find(L'\\', 2) + 1);
        start = share == std::wstring::npos ? full.size() : share + 1;
        out = full.substr(0, start);
    }
    bool exists = true;
    while (start < full.size()) {
        std::size_t end = full.find(L'\\', start);
        if (end == std::wstring::npos) end = full.size();
        std::wstring name = full.substr(start, end - start);
        // After the first failed search the remaining components are copied as given, which spares
        // searches below a folder that was not found.
        if (exists) {
            WIN32_FIND_DATAW found;
            // The search matches without regard to case but returns the stored name, so "answer"
            // becomes "Answer" if the folder has it that way.
            const HANDLE handle = ::FindFirstFileW((out + name).c_str(), &found);
            if (handle != INVALID_HANDLE_VALUE) {
                name = found.cFileName;
                ::FindClose(handle);
            } else {
                exists = false;
            }
        }
        out += name;
        if (end < full.size()) out += L'\\';
        start = end + 1;
    }
    return out;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view utf8) {
    return WideFromCodePage(CP_UTF8, utf8);
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    // Measures first and then fills, as WideFromCodePage does; U+0410 is one wide character but
    // two bytes here.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

FileErrorKind ErrorKindOfHostError(int code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return FileErrorKind::NotFound;
        case ERROR_PATH_NOT_FOUND:
            return FileErrorKind::PathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return FileErrorKind::TooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
            return FileErrorKind::AccessDenied;
        // A sharing violation, code 32, lands here, so InOutErrorMessage shows it as "I/O error
        // 32".
        default:
            return FileErrorKind::Other;
    }
}

std::string ProgramFile() {
    std::wstring path(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the path was cut, so it is treated as a failure and
    // not returned in part.
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return Utf8FromWide(path);
}

std::string HostTextToCp1251(std::string_view text) {
    std::string out;
    // The system's ANSI code page need not be 1251, so the text goes through UTF-16 and each unit
    // is converted on its own.
    for (const wchar_t ch : WideFromCodePage(CP_ACP, text)) out += Cp1251FromUnicode(ch);
    return out;
}

int HostOutOfMemoryError() {
    return ERROR_NOT_ENOUGH_MEMORY;
}

std::string HostErrorText(int code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // text, hence the cast and the LocalFree below. Ignoring inserts leaves placeholders such as
    // "%1" as they are, since no arguments are passed.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
    if (text != nullptr) ::LocalFree(text);
    // System messages usually end with a full stop and a line break: "Access is denied.\r\n"
    // becomes "Access is denied".
    while (!wide.empty() && (wide.back() == L' ' || wide.back() == L'\t' || wide.back() == L'\r' ||
                             wide.back() == L'\n' || wide.back() == L'.')) {
        wide.pop_back();
    }
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t ch : wide) out += Cp1251FromUnicode(ch);
    return out;
}

ResolvedPath ResolveFormedPath(std::string_view formedPath) {
    return ResolveFormedPathIn(".", formedPath);
}

ResolvedPath ResolveFormedPathIn(const std::string& folder, std::string_view formedPath) {
    ResolvedPath result;
    // GetFullPathNameW makes the joined path absolute and removes "." and ".." by text alone, so
    // the folder "." stands for the current one.
    const std::wstring full =
        FullPath(WideFromCodePage(CP_UTF8, folder) + L"\\" + Cp1251ToWide(formedPath));
    result.HostPath = Utf8FromWide(SpelledOnDisk(full));
    // This check comes after SpelledOnDisk because the searches there also set the last error. A
    // folder has attributes too, so it counts as found.
    if (::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
        result.HostError = static_cast<int>(::GetLastError());
        result.ErrorKind = ErrorKindOfHostError(result.HostError);
    }
    return result;
}

void ReadOnlyFile::Close() {
    if (handle_ != kNoHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNoHandle;
}

namespace {

// Opens for reading, sharing read access only; fills error on failure.
std::intptr_t OpenForReading(const std::wstring& path, std::uint64_t& size, FileError& error) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Taken at once, because FullPath below makes another Win32 call that may overwrite it.
        const int code = static_cast<int>(::GetLastError());
        error = FileError{ErrorKindOfHostError(code), code, Utf8FromWide(FullPath(path))};
        // Equals ReadOnlyFile::kNoHandle, which is private and cannot be named from this free
        // function.
        return -1;
    }
    LARGE_INTEGER length{};
    size = ::GetFileSizeEx(handle, &length) ? static_cast<std::uint64_t>(length.QuadPart) : 0;
    return reinterpret_cast<std::intptr_t>(handle);
}

}  // namespace

bool ReadOnlyFile::OpenFormed(std::string_view formedPath, FileError& error) {
    Close();
    const std::wstring path = Cp1251ToWide(formedPath);
    handle_ = OpenForReading(path, size_, error);
    if (handle_ == kNoHandle) return false;
    // Stored as a full path so that HostPath still names this file after the working directory
    // changes.
    hostPath_ = Utf8FromWide(FullPath(path));
    return true;
}

bool ReadOnlyFile::OpenHost(const std::string& hostPath, FileError& error) {
    Close();
    handle_ = OpenForReading(WideFromCodePage(CP_UTF8, hostPath), size_, error);
    if (handle_ == kNoHandle) return false;
    hostPath_ = hostPath;
    return true;
}

std::ptrdiff_t ReadOnlyFile::Read(void* buffer, std::size_t size, int& hostError) {
    DWORD done = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB. Without the cap a request
    // of exactly 4 GiB would be cut to 0 and look like the end of the file. Larger reads need a
    // loop such as the one in ReadFilePrefix.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, ask, &done, nullptr)) {
        hostError = static_cast<int>(::GetLastError());
        return -1;
    }
    return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t ReadOnlyFile::ReadAt(void* buffer, std::size_t size, std::uint64_t offset,
                                    int& hostError) {
    // ReadFile takes the offset from this structure in two halves: 0x100000010 becomes OffsetHigh
    // 1 and Offset 0x10. The handle is opened without FILE_FLAG_OVERLAPPED, so the call still
    // waits for the data.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, ask, &done, &at)) {
        const DWORD code = ::GetLastError();
        // Given an offset at or past the end, ReadFile reports an error where a plain read returns
        // zero bytes; 0 keeps the same result as Read.
        if (code == ERROR_HANDLE_EOF) return 0;
        hostError = static_cast<int>(code);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(done);
}

}  // namespace geotest
