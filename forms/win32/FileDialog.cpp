#include "forms/FileDialog.h"

#include "forms/win32/Native.h"

// After windows.h, which Native.h includes.
#include <commdlg.h>

namespace geotest::forms {

std::optional<std::string> ChooseFileToOpen(const std::string& caption,
                                            const std::vector<TFileFilter>& filters) {
    // "Name\0*.png;*.jpg\0...\0": Windows separates a filter's patterns by ";".
    std::wstring kinds;
    for (const TFileFilter& filter : filters) {
        std::wstring patterns = WideFromUtf8(filter.Patterns);
        for (wchar_t& c : patterns)
            if (c == L' ') c = L';';
        kinds += Cp1251ToWide(filter.Name) + L'\0' + patterns + L'\0';
    }
    kinds += L'\0';
    const std::wstring title = Cp1251ToWide(caption);
    std::wstring file(32768, L'\0');
    const int chosen = ShowModalToProgram([&](HWND owner) {
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = kinds.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrTitle = title.c_str();
        // The working folder stays the data set's: the program reads its files relative to it.
        dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                       OFN_NOCHANGEDIR;
        return ::GetOpenFileNameW(&dialog) ? 1 : 0;
    });
    if (chosen == 0) return std::nullopt;
    file.resize(file.find(L'\0'));
    return Utf8FromWide(file);
}

}  // namespace geotest::forms
