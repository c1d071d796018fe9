/*
 * Shows a modal error message with an OK button, owned by the window that ShowModalToProgram
 * supplies.
 */
#include "forms/ErrorBox.h"

#include "forms/win32/Native.h"

namespace geotest::forms {

void ShowErrorBox(const std::string& text, const std::string& caption) {
    ShowModalToProgram([&](HWND owner) {
        return ::MessageBoxW(owner, Cp1251ToWide(text).c_str(), Cp1251ToWide(caption).c_str(),
                             MB_OK | MB_ICONSTOP);
    });
}

}  // namespace geotest::forms
