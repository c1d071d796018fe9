#include "forms/Button.h"

#include "forms/win32/Native.h"

namespace geotest::forms {

TButton::TButton(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : TControl(owner, left, top, width, height), caption_(caption) {
    SetNative(std::make_unique<NativeControl>());
    // Never BS_DEFPUSHBUTTON: no button is a default button. Clicks reach the form as BN_CLICKED.
    Native().hwnd =
        CreateControl(*this, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, Cp1251ToWide(caption));
}

void TButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    ::SetWindowTextW(Native().hwnd, Cp1251ToWide(caption).c_str());
}

}  // namespace geotest::forms
