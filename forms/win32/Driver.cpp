// The test driver on Win32: mouse and keyboard messages through the program's own event loop,
// as the window system would deliver them.
#include <chrono>
#include <cstring>
#include <thread>

#include "forms/Application.h"
#include "forms/CheckBox.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/ListBox.h"
#include "forms/testing/Driver.h"
#include "forms/win32/Native.h"
#include "platform/Cp1251.h"

// After windows.h, which Native.h includes.
#include <commctrl.h>
#include <shlobj.h>

namespace geotest::forms::testing {
namespace {

// Runs until the queue is empty, so messages that handlers post meanwhile are handled in the same
// call.
void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));  // for whoever runs the loop
            // Going on would take the reposted WM_QUIT out again and never end.
            return;
        }
        DispatchOne(message);
    }
}

// Posts a key's messages to the focused window and lets the loop handle them.
void SendKey(WPARAM key, bool extended = false) {
    const HWND focus = ::GetFocus();
    if (focus == nullptr) return;
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // Bit 0 is a repeat count of one, bits 16 to 23 the scan code, bit 24 the extended flag: scan
    // code 0x1C gives 0x001C0001, or 0x011C0001 when extended. Bit 30 stays clear, because
    // DispatchOne takes a set one for a held key's repeat and would not click or run a shortcut.
    // The release sets bits 30 and 31.
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? (1 << 24) : 0);
    ::PostMessageW(focus, WM_KEYDOWN, key, down);
    ::PostMessageW(focus, WM_KEYUP, key, down | (1u << 30) | (1u << 31));
    Pump();
}

}  // namespace

void SetUpWindowSystem() {}

void ProcessEvents() {
    Pump();
}

// Pumps while it waits, since the form is shown and activated through messages to this same
// thread; gives up with false after five seconds.
bool WaitUntilActive(const TForm& form) {
    const HWND hwnd = form.Native().hwnd;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        Pump();
        if (::IsWindowVisible(hwnd) && ::GetActiveWindow() == hwnd) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void DropFile(const TImage& image, const std::string& path) {
    const HWND hwnd = image.Native().hwnd;
    // As Explorer drops: only on a window that asked for files.
    if ((::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) return;
    const std::wstring file = WideFromUtf8(path);
    // The two extra characters end the path and then the list of paths: "a.txt" takes 7
    // characters, 14 bytes, after the header.
    const std::size_t bytes = sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t);
    // GHND fills the block with zeros, which supplies both terminators, as the copy below brings
    // only the path's own characters.
    HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {5, 5};
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), file.c_str(),
                file.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    // The receiver's DragFinish frees it.
    ::SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Pump();
}

void Click(const TControl& control) {
    const HWND hwnd = control.Native().hwnd;
    // A person's click never reaches a disabled control; a posted one would.
    if (!::IsWindowEnabled(hwnd)) return;
    RECT rect;
    ::GetClientRect(hwnd, &rect);
    // A check box is clicked on its box, anything else in its middle.
    const bool box = dynamic_cast<const TCheckBox*>(&control) != nullptr;
    // The client rectangle starts at zero, so half of right and bottom is the middle: 75 by 25 is
    // clicked at (37, 12).
    const LPARAM at = MAKELPARAM(box ? 5 : rect.right / 2, rect.bottom / 2);
    ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    Pump();
}

void Press(Key key) {
    switch (key) {
        case Key::Tab:
            SendKey(VK_TAB);
            break;
        case Key::Return:
            SendKey(VK_RETURN);
            break;
        // The keypad's Enter has the same virtual key as Return; only the extended flag tells them
        // apart.
        case Key::Enter:
            SendKey(VK_RETURN, true);
            break;
        case Key::Space:
            SendKey(VK_SPACE);
            break;
        case Key::Escape:
            SendKey(VK_ESCAPE);
            break;
        // Extended marks the separate arrow keys; without it the message would describe the
        // keypad's arrows.
        case Key::Down:
            SendKey(VK_DOWN, true);
            break;
        case Key::Up:
            SendKey(VK_UP, true);
            break;
    }
}

// The row's place in the list's own client area, not in the form's as Bounds gives it, in design
// pixels: at 144 dpi a row 24 pixels high is reported as 16.
TRect ItemBounds(const TListBox& list, int index) {
    RECT row{};
    ::SendMessageW(list.Native().hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&row));
    const UINT dpi = list.Owner().Native().dpi;
    return {Unscale(row.left, dpi), Unscale(row.top, dpi), Unscale(row.right - row.left, dpi),
            Unscale(row.bottom - row.top, dpi)};
}

void ClickItem(const TListBox& list, int index) {
    const HWND hwnd = list.Native().hwnd;
    RECT row{};
    ::SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&row));
    // Kept in device pixels, as mouse messages need, so ItemBounds is of no use here. The row
    // should be in view, because the click goes to wherever it now lies.
    const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    Pump();
}

void PressShortcut(const std::string& chord) {
    // Ctrl held in the thread's key state, as the keyboard would hold it, while the key comes.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    const BYTE ctrl = keys[VK_CONTROL];
    // The high bit means held down; it makes GetKeyState negative, which is what DispatchOne tests
    // before it looks for a chord.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    // SendKey pumps before it returns, so the shortcut has run by the time Ctrl is put back below.
    // PgUp and PgDn are extended keys.
    SendKey(ChordKey(chord), ChordKey(chord) == VK_PRIOR || ChordKey(chord) == VK_NEXT);
    keys[VK_CONTROL] = ctrl;
    ::SetKeyboardState(keys);
}

void Type(const std::string& text) {
    TypeUnicode(Cp1251ToUtf8(text));
}

void TypeUnicode(const std::string& utf8) {
    // A character past the basic plane comes as its two UTF-16 halves, as from a keyboard.
    for (const wchar_t unit : WideFromUtf8(utf8)) {
        // Asked anew for each unit, since handling the previous one may have moved the focus. Only
        // WM_CHAR is sent, so the WM_KEYDOWN branches of DispatchOne, with Enter's click on a
        // button, are not reached.
        const HWND focus = ::GetFocus();
        if (focus == nullptr) return;
        ::PostMessageW(focus, WM_CHAR, unit, 1);
        Pump();
    }
}

// Reads the text from the window itself, not the caption the control keeps, so a test sees what
// was really set.
std::string ShownCaption(const TControl& control) {
    const HWND hwnd = control.Native().hwnd;
    // One more for the terminator, which the resize to the copied count then cuts off: "OK" gets a
    // buffer of 3 and ends with 2.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return WideToCp1251(text);
}

// Null when nothing has the focus, or when the focused window carries no control, such as the form
// itself.
const TControl* Focused() {
    return ControlOf(::GetFocus());
}

TRect Bounds(const TControl& control) {
    const HWND hwnd = control.Native().hwnd;
    const NativeForm& form = control.Owner().Native();
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&rect), 2);
    const UINT dpi = form.dpi;
    // Undoes CreateControl's placing. With left 100 at 144 dpi and the form scrolled by 30, the
    // window lies at 150 - 30 = 120; adding the scroll gives 150, which unscales to 100.
    return {Unscale(rect.left + form.scrollX, dpi), Unscale(rect.top + form.scrollY, dpi),
            Unscale(rect.right - rect.left, dpi), Unscale(rect.bottom - rect.top, dpi)};
}

TRect ClientArea(const TForm& form) {
    RECT rect;
    ::GetClientRect(form.Native().hwnd, &rect);
    return {0, 0, Unscale(rect.right, form.Native().dpi), Unscale(rect.bottom, form.Native().dpi)};
}

// Either source counts: an icon set on the window or the one its class was registered with.
bool HasIcon(const TForm& form) {
    const HWND hwnd = form.Native().hwnd;
    return ::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0 ||
           ::GetClassLongPtrW(hwnd, GCLP_HICON) != 0;
}

namespace {

struct PaintWatch {
    const std::function<void()>& seen;
    int drawn = 0;
};

LRESULT CALLBACK WatchPaint(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR data) {
    if (message == WM_PAINT) {
        auto* watch = reinterpret_cast<PaintWatch*>(data);
        ++watch->drawn;
        // Called before the control draws, as the paint is passed on only below; an empty function
        // is skipped.
        if (watch->seen) watch->seen();
    }
    return ::DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

// Counts the WM_PAINT messages that reach the control while step runs. Nothing is pumped here, so
// an area merely invalidated counts only if step itself pumps or, like Repaint, paints at once.
int DrawnDuring(const TControl& control, const std::function<void()>& step,
                const std::function<void()>& seen) {
    const HWND hwnd = control.Native().hwnd;
    // Lives on this stack frame and is reached through the subclass's data, so the subclass must
    // be removed before the function returns.
    PaintWatch watch{seen};
    constexpr UINT_PTR kWatch = 0x67656F;
    ::SetWindowSubclass(hwnd, WatchPaint, kWatch, reinterpret_cast<DWORD_PTR>(&watch));
    step();
    ::RemoveWindowSubclass(hwnd, WatchPaint, kWatch);
    return watch.drawn;
}

// Sends the close request through the loop instead of destroying the window, so the form's own
// handling of WM_CLOSE decides what happens.
void RequestClose(const TForm& form) {
    ::PostMessageW(form.Native().hwnd, WM_CLOSE, 0, 0);
    Pump();
}

}  // namespace geotest::forms::testing
