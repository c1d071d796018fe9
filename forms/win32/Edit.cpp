/*
 * Wraps the window system's single-line edit box; the text lives only in that window, so reads and
 * writes go straight to it, converted between CP1251 and UTF-16.
 */
#include "forms/Edit.h"

#include "forms/win32/Native.h"

namespace geotest::forms {

TEdit::TEdit(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    SetNative(std::make_unique<NativeControl>());
    Native().hwnd =
        CreateControl(*this, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, L"");
}

std::string TEdit::Text() const {
    const int length = ::GetWindowTextLengthW(Native().hwnd);
    // GetWindowTextW also writes a terminating null, which the resize below cuts off.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(Native().hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return WideToCp1251(text);
}

void TEdit::SetText(const std::string& text) {
    ::SetWindowTextW(Native().hwnd, Cp1251ToWide(text).c_str());
}

}  // namespace geotest::forms
