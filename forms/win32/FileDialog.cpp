/*
 * Asks the user for a file or a folder through the system's own dialogs. Each dialog runs inside
 * ShowModalToProgram, which supplies the owner window, and leaves its choice in a string captured
 * from the enclosing function. No choice gives nullopt; a chosen path is returned as UTF-8, while
 * captions and filter names come in as CP1251.
 */
#include "forms/FileDialog.h"

#include "forms/Application.h"
#include "forms/win32/Native.h"

// After windows.h, which Native.h includes.
#include <commdlg.h>
#include <shobjidl.h>

namespace geotest::forms {

std::optional<std::string> ChooseFileToOpen(const std::string& caption,
                                            const std::vector<TFileFilter>& filters) {
    // "Name\0*.png;*.jpg\0...\0": Windows separates a filter's patterns by ";".
    std::wstring kinds;
    for (const TFileFilter& filter : filters) {
        std::wstring patterns = WideFromUtf8(filter.Patterns);
        for (wchar_t& c : patterns)
            if (c == L' ') c = L';';
        // A filter named Images with the patterns "*.png *.jpg" adds "Images", a null,
        // "*.png;*.jpg" and a null.
        kinds += Cp1251ToWide(filter.Name) + L'\0' + patterns + L'\0';
    }
    // An empty string ends the whole list.
    kinds += L'\0';
    const std::wstring title = Cp1251ToWide(caption);
    // All nulls, so the dialog opens with no file name filled in.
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
    // The buffer still has its full length; the path ends at the first null.
    file.resize(file.find(L'\0'));
    return Utf8FromWide(file);
}

std::optional<std::string> ChooseFolderToOpen(const std::string& caption) {
    const std::wstring title = Cp1251ToWide(caption);
    std::wstring chosen;
    // The Vista dialog with its folder mode: the old folder browser shows no path and no
    // recent places.
    ShowModalToProgram([&](HWND owner) {
        NativeApplication& native = Application->Native();
        // COM is started once, at the first folder dialog, and the flag makes later ones skip it.
        if (!native.comStarted) {
            ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            native.comStarted = true;
        }
        IFileOpenDialog* dialog = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog))))
            return 0;
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        // Added to the dialog's default options instead of replacing them. FOS_FORCEFILESYSTEM
        // limits the choice to items that have a file system path, which is asked for below.
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_NOCHANGEDIR);
        dialog->SetTitle(title.c_str());
        IShellItem* item = nullptr;
        // Show also reports a cancel as a failure, so the string then stays empty.
        if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                // Copied first, because the shell's string is freed on the next line.
                chosen = path;
                ::CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
        return chosen.empty() ? 0 : 1;
    });
    if (chosen.empty()) return std::nullopt;
    return Utf8FromWide(chosen);
}

}  // namespace geotest::forms
