#include "forms/ListBox.h"

#include "forms/win32/Native.h"

namespace geotest::forms {

TListBox::TListBox(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    SetNative(std::make_unique<NativeControl>());
    // LBS_NOTIFY: a person's choice comes to the form as LBN_SELCHANGE (LB_SETCURSEL sends none).
    Native().hwnd = CreateControl(*this, L"LISTBOX",
                                  LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                                  WS_EX_CLIENTEDGE, L"");
}

void TListBox::SetItems(const std::vector<std::string>& utf8Lines) {
    const HWND hwnd = Native().hwnd;
    ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : utf8Lines) {
        const std::wstring wide = WideFromUtf8(line);
        ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

int TListBox::Count() const {
    return static_cast<int>(::SendMessageW(Native().hwnd, LB_GETCOUNT, 0, 0));
}

std::string TListBox::Item(int index) const {
    const HWND hwnd = Native().hwnd;
    const LRESULT length = ::SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Utf8FromWide(text);
}

int TListBox::ItemIndex() const {
    const LRESULT index = ::SendMessageW(Native().hwnd, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TListBox::SetItemIndex(int index) {
    ::SendMessageW(Native().hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace geotest::forms
