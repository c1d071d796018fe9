/*
 * Runs a system multi-line edit box whose callers see each line end as a single \n while the box
 * holds \r\n. Text is converted to UTF-16 and given its \r on the way in, and goes through the
 * reverse steps on the way out. One pair of methods speaks Windows-1251 and the other UTF-8, over
 * the same box contents. The box's window procedure is replaced to let Tab out, and the previous
 * one still handles the messages.
 */
#include "forms/Memo.h"

#include "forms/Form.h"
#include "forms/win32/Native.h"
#include "platform/QuestionText.h"

namespace geotest::forms {
namespace {

// Tab leaves the box for the next control, as in the other windows; Enter stays a line break.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const TControl* control = ControlOf(hwnd);
    // Once the window no longer leads to a control, the stored procedure is out of reach and the
    // system default answers.
    const WNDPROC original = control != nullptr ? control->Native().originalProc : ::DefWindowProcW;
    if (message == WM_GETDLGCODE) {
        LRESULT code = ::CallWindowProcW(original, hwnd, message, wParam, lParam);
        // lParam is null when the query is about no particular key; the flags are dropped for Tab
        // alone, so other keys stay with the box.
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
            code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        return code;
    }
    return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// "a\nb" becomes "a\r\nb". Expects bare \n: a \r already before it would be doubled.
std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    for (const wchar_t c : text) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Drops a \r only directly before \n; a lone one is kept.
std::wstring WithoutCr(const std::wstring& text) {
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        lines += text[i];
    }
    return lines;
}

std::wstring WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

TMemo::TMemo(TForm* owner, int left, int top, int width, int height, const std::string& text)
    : TControl(owner, left, top, width, height) {
    // The native object must exist before Native() is used for the window below.
    SetNative(std::make_unique<NativeControl>());
    // Wraps at its width (no ES_AUTOHSCROLL) and has no scroll bars.
    NativeControl& native = Native();
    native.hwnd =
        CreateControl(*this, L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, WithCrLf(Cp1251ToWide(text)));
    // The question box's capacity; each line end takes two characters in the box.
    ::SendMessageW(native.hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(2 * MemoCapacity), 0);
    native.originalProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(native.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoProc)));
}

void TMemo::SetFont(const TFont& font) {
    SetControlFont(*this, font);
}

std::string TMemo::Text() const {
    return WideToCp1251(WithoutCr(WindowText(Native().hwnd)));
}

// The limit set with EM_SETLIMITTEXT holds for the user's input only; text set here is not cut to
// it.
void TMemo::SetText(const std::string& text) {
    ::SetWindowTextW(Native().hwnd, WithCrLf(Cp1251ToWide(text)).c_str());
}

std::string TMemo::UnicodeText() const {
    return Utf8FromWide(WithoutCr(WindowText(Native().hwnd)));
}

void TMemo::SetUnicodeText(const std::string& utf8) {
    ::SetWindowTextW(Native().hwnd, WithCrLf(WideFromUtf8(utf8)).c_str());
}

}  // namespace geotest::forms
