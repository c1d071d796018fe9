// A form's scrolling: its client area scrolls its controls when the window is smaller than they
// need (a user's resize, a resolution change), with scroll bars only then.
#include <algorithm>

#include "forms/Form.h"
#include "forms/win32/Native.h"

namespace geotest::forms {

// Scroll bars only when the window is really smaller than its controls; a device pixel or two
// lost to rounding must not turn them on. The client area scrolls its controls.
void UpdateScrollBars(NativeForm& native) {
    RECT client;
    ::GetClientRect(native.hwnd, &client);
    // The whole client area the controls need, at this resolution.
    const int fullWidth = Scale(native.clientWidth, native.dpi);
    const int fullHeight = Scale(native.clientHeight, native.dpi);
    const int slack = Scale(ScrollSlack, native.dpi);
    const bool scroll = client.right < fullWidth - slack || client.bottom < fullHeight - slack;
    const int wantX = scroll ? std::clamp(native.scrollX, 0,
                                          std::max(0, fullWidth - static_cast<int>(client.right)))
                             : 0;
    const int wantY = scroll ? std::clamp(native.scrollY, 0,
                                          std::max(0, fullHeight - static_cast<int>(client.bottom)))
                             : 0;
    if (wantX != native.scrollX || wantY != native.scrollY) {
        ::ScrollWindowEx(native.hwnd, native.scrollX - wantX, native.scrollY - wantY, nullptr,
                         nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        native.scrollX = wantX;
        native.scrollY = wantY;
    }
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        info.nMin = 0;
        info.nMax = (bar == SB_HORZ ? fullWidth : fullHeight) - 1;
        // A page as large as the range hides the bar.
        info.nPage = scroll ? static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom)
                            : static_cast<UINT>(info.nMax + 1);
        info.nPos = bar == SB_HORZ ? native.scrollX : native.scrollY;
        ::SetScrollInfo(native.hwnd, bar, &info, TRUE);
    }
}

namespace {

// Scrolls to a position on a bar whose state is info, clamped to its range.
void ScrollTo(NativeForm& native, int bar, int position, SCROLLINFO info) {
    position = std::clamp(position, info.nMin,
                          std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
    int& current = bar == SB_HORZ ? native.scrollX : native.scrollY;
    const int delta = current - position;
    if (delta == 0) return;
    ::ScrollWindowEx(native.hwnd, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr,
                     nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    current = position;
    info.fMask = SIF_POS;
    info.nPos = position;
    ::SetScrollInfo(native.hwnd, bar, &info, TRUE);
}

}  // namespace

void OnScroll(NativeForm& native, int bar, WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(native.hwnd, bar, &info);
    int position = info.nPos;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            position -= Scale(16, native.dpi);
            break;
        case SB_LINEDOWN:
            position += Scale(16, native.dpi);
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            break;
    }
    ScrollTo(native, bar, position, info);
}

}  // namespace geotest::forms
