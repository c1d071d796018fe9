/*
 * A tick box over the system's BUTTON window, which alone holds the tick: Checked and SetChecked
 * ask and tell that window.
 */
#include "forms/CheckBox.h"

#include "forms/win32/Native.h"

namespace geotest::forms {

TCheckBox::TCheckBox(TForm* owner, int left, int top, int width, int height,
                     const std::string& caption)
    : TControl(owner, left, top, width, height), caption_(caption) {
    SetNative(std::make_unique<NativeControl>());
    // The automatic style flips the tick before the click is notified, so a handler reads the new
    // state.
    Native().hwnd =
        CreateControl(*this, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, Cp1251ToWide(caption));
}

bool TCheckBox::Checked() const {
    return ::SendMessageW(Native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    ::SendMessageW(Native().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace geotest::forms
