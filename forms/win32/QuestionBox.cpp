#include "forms/QuestionBox.h"

#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

// MessageBoxW's buttons speak the system's language: renamed as the box is activated, by a hook
// on this thread that removes itself.
HHOOK renaming = nullptr;

LRESULT CALLBACK RenameButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && renaming != nullptr) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        ::SetDlgItemTextW(box, IDYES, Cp1251ToWide(YesCaption).c_str());
        ::SetDlgItemTextW(box, IDNO, Cp1251ToWide(NoCaption).c_str());
        ::SetDlgItemTextW(box, IDCANCEL, Cp1251ToWide(CancelCaption).c_str());
        ::UnhookWindowsHookEx(renaming);
        renaming = nullptr;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) {
    renaming = ::SetWindowsHookExW(WH_CBT, RenameButtons, nullptr, ::GetCurrentThreadId());
    const int answer = ShowModalToProgram([&](HWND owner) {
        return ::MessageBoxW(owner, Cp1251ToWide(text).c_str(), Cp1251ToWide(caption).c_str(),
                             MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1);
    });
    if (renaming != nullptr) {  // the box never came up
        ::UnhookWindowsHookEx(renaming);
        renaming = nullptr;
    }
    return answer == IDYES ? TAnswer::Yes : answer == IDNO ? TAnswer::No : TAnswer::Cancel;
}

}  // namespace geotest::forms
