/*
 * Shows UTF-8 lines in a system list box whose rows differ in height. Filling the list measures
 * each line wrapped at the list's width and stores that height on its row; painting later wraps
 * the same text inside the same margin. Measuring and drawing must therefore keep the same
 * padding, font and wrapping flags, or text is cut off or leaves gaps. The system list box itself
 * holds the strings and the choice, and the reading methods ask it each time.
 */
#include "forms/ListBox.h"

#include <algorithm>

#include "forms/win32/Native.h"

namespace geotest::forms {

namespace {

constexpr int kPadding = 2;  // device pixels around a line's text

}  // namespace

TListBox::TListBox(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    SetNative(std::make_unique<NativeControl>());
    // LBS_NOTIFY: a person's choice comes to the form as LBN_SELCHANGE (LB_SETCURSEL sends none).
    // A list box draws a line on one row only: the rows are drawn here (DrawListLine), each as
    // tall as its line wrapped at the list's width.
    Native().hwnd = CreateControl(*this, L"LISTBOX",
                                  LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE |
                                      LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                                  WS_EX_CLIENTEDGE, L"");
}

void DrawListLine(const DRAWITEMSTRUCT& item) {
    // An empty list that has the focus asks for a drawing with item -1: there is no row to draw.
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool chosen = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const LRESULT length = ::SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    if (length != LB_ERR) {
        // LB_GETTEXT also writes a terminating null, which the length leaves out: one more
        // character is reserved here and cut off after the call.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID,
                       reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        RECT area = item.rcItem;
        ::InflateRect(&area, -kPadding, -kPadding);
        ::SetBkMode(item.hDC, TRANSPARENT);
        ::SetTextColor(item.hDC, ::GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
                    DT_WORDBREAK | DT_NOPREFIX);
    }
    // Drawn last, as the row's background fill would cover it.
    if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
}

void TListBox::SetItems(const std::vector<std::string>& utf8Lines) {
    // Redrawing is off while the rows are replaced; one invalidation at the end paints the
    // finished list.
    const HWND hwnd = Native().hwnd;
    ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
    // Each row as tall as its line wrapped at the list's width, in the list's font (a row holds
    // at most 255 pixels).
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // A fresh device context carries the system's default font, so the list's own is selected for
    // measuring and the old one put back before release.
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    for (const std::string& line : utf8Lines) {
        const std::wstring wide = WideFromUtf8(line);
        const LRESULT index =
            ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        // DT_CALCRECT keeps this width for wrapping and moves the bottom down: a client width of
        // 200 wraps at 196.
        RECT area{0, 0, client.right - 2 * kPadding, 0};
        // An empty line is measured as a space, so its row is still one line high.
        const std::wstring measured = wide.empty() ? L" " : wide;
        ::DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &area,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // Text 39 pixels high gives a row of 43; text higher than 251 stops at 255.
        const int height = std::min<int>(area.bottom - area.top + 2 * kPadding, 255);
        ::SendMessageW(hwnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0));
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

int TListBox::Count() const {
    return static_cast<int>(::SendMessageW(Native().hwnd, LB_GETCOUNT, 0, 0));
}

std::string TListBox::Item(int index) const {
    const HWND hwnd = Native().hwnd;
    const LRESULT length = ::SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list gives an empty string, the same as an empty line does.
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

// An index of -1 clears the choice, so a result of ItemIndex can be passed back unchanged.
void TListBox::SetItemIndex(int index) {
    ::SendMessageW(Native().hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace geotest::forms
