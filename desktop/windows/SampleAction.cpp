// The Windows Installer packages' one action of their own: the sample test put into the data
// set's folder when that folder is missing or empty, as the NSIS installer does. Whatever is in
// the folder may be a teacher's test, whole or half copied, so nothing is ever replaced there,
// and the package never removes what this copied (uninstall, repair and upgrade leave it).
//
// It runs deferred, after the programs and the sample beside them are installed, with
// CustomActionData "DATA_DIR|SAMPLE_DIR" (both as Windows Installer formats folders, with a
// trailing backslash). A folder it cannot read or write is logged (msiexec /l*v) and the
// installation goes on: the programs are there, and the administrator's folder may be a share
// the installing account cannot reach.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <shlobj.h>

#include <string>

namespace {

void Log(MSIHANDLE install, const std::wstring& text) {
    const MSIHANDLE record = MsiCreateRecord(0);
    const std::wstring line = L"geotest: " + text;
    MsiRecordSetStringW(record, 0, line.c_str());
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
    wchar_t probe[1] = L"";
    DWORD size = 0;
    if (MsiGetPropertyW(install, name, probe, &size) != ERROR_MORE_DATA) return {};
    std::wstring value(size + 1, L'\0');
    size += 1;
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS) return {};
    value.resize(size);
    return value;
}

// "C:\Users\Public\Documents\geotest\" -> "...\geotest"; a drive's root keeps its backslash.
std::wstring WithoutSlash(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

enum class FolderState { Missing, Empty, Occupied, Unknown };

FolderState StateOf(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? FolderState::Missing
                   : FolderState::Unknown;
    }
    // A file standing where the folder should be is somebody's: leave it.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderState::Occupied;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? FolderState::Empty : FolderState::Unknown;
    FolderState state = FolderState::Empty;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") state = FolderState::Occupied;
    } while (state == FolderState::Empty && FindNextFileW(find, &entry));
    FindClose(find);
    return state;
}

// Copies SOURCE\SUB\* into TARGET\SUB, never over a file that is there. Counts what it copied.
bool CopyFolder(MSIHANDLE install, const std::wstring& source, const std::wstring& target,
                int& copied) {
    if (!CreateDirectoryW(target.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        Log(install,
            L"cannot make " + target + L" (error " + std::to_wstring(GetLastError()) + L")");
        return false;
    }
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((source + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        Log(install,
            L"cannot read " + source + L" (error " + std::to_wstring(GetLastError()) + L")");
        return false;
    }
    bool ok = true;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring from = source + L"\\" + entry.cFileName;
        const std::wstring to = target + L"\\" + entry.cFileName;
        if (CopyFileW(from.c_str(), to.c_str(), TRUE)) {
            ++copied;
        } else {
            Log(install, L"cannot copy " + from + L" to " + to + L" (error " +
                             std::to_wstring(GetLastError()) + L")");
            ok = false;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return ok;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CopySample(MSIHANDLE install) {
    const std::wstring data = Property(install, L"CustomActionData");
    const std::size_t bar = data.find(L'|');
    if (bar == std::wstring::npos) {
        Log(install, L"no data folder given; the sample is not copied");
        return ERROR_SUCCESS;
    }
    const std::wstring target = WithoutSlash(data.substr(0, bar));
    const std::wstring sample = WithoutSlash(data.substr(bar + 1));
    switch (StateOf(target)) {
        case FolderState::Occupied:
            Log(install, target + L" is not empty: kept as it is, the sample not copied");
            return ERROR_SUCCESS;
        case FolderState::Unknown:
            Log(install, L"cannot tell whether " + target + L" is empty: the sample not copied");
            return ERROR_SUCCESS;
        case FolderState::Missing: {
            const int made = SHCreateDirectoryExW(nullptr, target.c_str(), nullptr);
            if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) {
                Log(install, L"cannot make " + target + L" (error " + std::to_wstring(made) +
                                 L"): the sample not copied");
                return ERROR_SUCCESS;
            }
            break;
        }
        case FolderState::Empty:
            break;
    }
    // The sample's folders (Question, Pic, Answer), each with its files.
    int copied = 0;
    bool ok = true;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((sample + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        Log(install, L"cannot read " + sample + L": the sample not copied");
        return ERROR_SUCCESS;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
            continue;
        ok = CopyFolder(install, sample + L"\\" + name, target + L"\\" + name, copied) && ok;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    Log(install, L"the sample copied into " + target + L": " + std::to_wstring(copied) + L" files" +
                     (ok ? L"" : L", some not (see above)"));
    return ERROR_SUCCESS;
}
