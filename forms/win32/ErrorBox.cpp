#include "forms/ErrorBox.h"

#include <vector>

#include "forms/Application.h"
#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM windows) {
    if (::IsWindowEnabled(hwnd)) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

}  // namespace

void ShowErrorBox(const std::string& text, const std::string& caption) {
    // Modal to the whole program: every window of it is disabled until the box is closed.
    std::vector<HWND> disabled;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabled,
                        reinterpret_cast<LPARAM>(&disabled));
    const HWND active = ::GetActiveWindow();
    for (const HWND hwnd : disabled) ::EnableWindow(hwnd, FALSE);
    const HWND owner = active != nullptr
                           ? active
                           : (Application != nullptr ? Application->Native().owner : nullptr);
    ::MessageBoxW(owner, Cp1251ToWide(text).c_str(), Cp1251ToWide(caption).c_str(),
                  MB_OK | MB_ICONSTOP);
    for (const HWND hwnd : disabled) ::EnableWindow(hwnd, TRUE);
    if (active != nullptr) ::SetActiveWindow(active);
}

}  // namespace geotest::forms
