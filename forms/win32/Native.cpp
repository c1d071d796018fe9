#include "forms/win32/Native.h"

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "platform/Cp1251.h"

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace geotest::forms {

const wchar_t* const kImageClass = L"GeotestImage";

namespace {

// The window property that leads from a control's window back to the control; a property (not
// the window's user data) so that any window may be asked, a message box's too.
const wchar_t* const kControlProperty = L"geotest.control";

}  // namespace

namespace {

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM windows) {
    if (::IsWindowEnabled(hwnd)) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

}  // namespace

int ShowModalToProgram(const std::function<int(HWND owner)>& show) {
    std::vector<HWND> disabled;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabled,
                        reinterpret_cast<LPARAM>(&disabled));
    const HWND active = ::GetActiveWindow();
    for (const HWND hwnd : disabled) ::EnableWindow(hwnd, FALSE);
    const HWND owner = active != nullptr
                           ? active
                           : (Application != nullptr ? Application->Native().owner : nullptr);
    const int answer = show(owner);
    for (const HWND hwnd : disabled) ::EnableWindow(hwnd, TRUE);
    if (active != nullptr) ::SetActiveWindow(active);
    return answer;
}

BITMAPINFO TopDownRgb32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

UINT ChordKey(const std::string& chord) {
    const std::string ctrl = "Ctrl+";
    if (chord.rfind(ctrl, 0) != 0) return 0;
    const std::string key = chord.substr(ctrl.size());
    if (key == "PgUp") return VK_PRIOR;
    if (key == "PgDown") return VK_NEXT;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return static_cast<UINT>(key[0]);
    return 0;
}

int Scale(int designPixels, UINT dpi) {
    return ::MulDiv(designPixels, static_cast<int>(dpi), 96);
}
int Unscale(int devicePixels, UINT dpi) {
    return ::MulDiv(devicePixels, 96, static_cast<int>(dpi));
}

COLORREF ColorRef(TColor color) {
    switch (color) {
        case TColor::clBtnFace:
            return ::GetSysColor(COLOR_BTNFACE);
        case TColor::clWindowText:
            return ::GetSysColor(COLOR_WINDOWTEXT);
        case TColor::clPurple:
            return RGB(0x80, 0x00, 0x80);
    }
    return 0;
}

namespace {

// Text is measured on a memory context: on the screen's own, every font selected into it is
// made ready for the display first (under Wine, a hundred times slower), and measures the same.
HDC MeasuringContext() {
    static const HDC context = ::CreateCompatibleDC(nullptr);
    return context;
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool Installed(const std::wstring& face) {
    static std::map<std::wstring, bool> known;  // asked once per face: enumerating is slow
    const auto [place, added] = known.try_emplace(face, false);
    if (added) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
        bool found = false;
        ::EnumFontFamiliesExW(MeasuringContext(), &wanted, NoteFound,
                              reinterpret_cast<LPARAM>(&found), 0);
        place->second = found;
    }
    return place->second;
}

}  // namespace

std::wstring FaceAt(const std::string& name, UINT dpi, bool* substituted) {
    // "MS Sans Serif" is a bitmap face with sizes for 96 dpi only; above that Windows' own
    // dialogs draw its scalable twin, so text grows with the windows.
    const std::wstring face =
        dpi > 96 && name == "MS Sans Serif" ? L"Microsoft Sans Serif" : Cp1251ToWide(name);
    if (substituted != nullptr) *substituted = false;
    if (Installed(face)) return face;
    // A face the host lacks (Mistral without Office; Wine without its own fonts) is replaced
    // here by the nearest one with Cyrillic, not left to the host: Wine 8 would pick Liberation
    // Sans or Serif, and faults on their Cyrillic in an edit box.
    static const std::map<std::wstring, std::vector<std::wstring>> nearest = {
        {L"MS Sans Serif", {L"Microsoft Sans Serif", L"Tahoma", L"DejaVu Sans"}},
        {L"Microsoft Sans Serif", {L"Tahoma", L"DejaVu Sans"}},
        {L"Arial", {L"DejaVu Sans"}},
        {L"Times New Roman", {L"DejaVu Serif"}},
        {L"Mistral", {L"Segoe Script", L"Z003", L"DejaVu Sans"}},
    };
    if (const auto candidates = nearest.find(face); candidates != nearest.end()) {
        for (const std::wstring& candidate : candidates->second) {
            if (!Installed(candidate)) continue;
            if (substituted != nullptr) *substituted = true;
            return candidate;
        }
    }
    return face;
}

HFONT MakeFont(const TFont& font, UINT dpi) {
    const std::wstring face = FaceAt(font.Name, dpi);
    // A negative height asks for the character height, as the design gives it.
    return ::CreateFontW(-Scale(font.Height, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

HWND CreateControl(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                   const std::wstring& text) {
    const NativeForm& form = control.Owner().Native();
    const UINT dpi = form.dpi;
    const HWND hwnd = ::CreateWindowExW(
        exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
        Scale(control.Left(), dpi) - form.scrollX, Scale(control.Top(), dpi) - form.scrollY,
        Scale(control.Width(), dpi), Scale(control.Height(), dpi), form.hwnd, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
    ::SetPropW(hwnd, kControlProperty, &control);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(form.hfont), FALSE);
    return hwnd;
}

TControl* ControlOf(HWND hwnd) {
    return hwnd != nullptr ? static_cast<TControl*>(::GetPropW(hwnd, kControlProperty)) : nullptr;
}

void DetachControl(HWND hwnd) {
    ::RemovePropW(hwnd, kControlProperty);
}

void SetControlFont(TControl& control, const TFont& font, HFONT made) {
    NativeControl& native = control.Native();
    if (native.hfont != nullptr) ::DeleteObject(native.hfont);
    native.font = font;
    native.color = font.Color;
    native.hfont = made != nullptr ? made : MakeFont(font, control.Owner().Native().dpi);
    ::SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native.hfont), TRUE);
}

SIZE TextSize(const std::wstring& text, HFONT font, bool* replaced, const std::wstring& face) {
    const HDC dc = MeasuringContext();
    const HGDIOBJ old = ::SelectObject(dc, font);
    RECT rect{0, 0, 0, 0};
    // An empty text is measured as a space for its line's height.
    ::DrawTextW(dc, text.empty() ? L" " : text.c_str(),
                text.empty() ? 1 : static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (replaced != nullptr) {
        // The face actually drawn: a substitute set up in the registry reports the asked name
        // from GetTextFace, its outline metrics name the real face (bitmap faces have none).
        std::wstring used(LF_FACESIZE, L'\0');
        ::GetTextFaceW(dc, LF_FACESIZE, used.data());
        used.resize(std::wcslen(used.c_str()));
        const UINT size = ::GetOutlineTextMetricsW(dc, 0, nullptr);
        if (size >= sizeof(OUTLINETEXTMETRICW)) {
            std::vector<char> buffer(size);
            auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
            if (::GetOutlineTextMetricsW(dc, size, metrics) != 0) {
                const auto offset = reinterpret_cast<std::uintptr_t>(metrics->otmpFaceName);
                if (offset > 0 && offset < size)
                    used = reinterpret_cast<const wchar_t*>(buffer.data() + offset);
            }
        }
        // "Arial" draws as "Arial"; a bold or italic face would add to the name.
        *replaced =
            used.size() < face.size() ||
            ::CompareStringOrdinal(used.c_str(), static_cast<int>(face.size()), face.c_str(),
                                   static_cast<int>(face.size()), TRUE) != CSTR_EQUAL;
    }
    ::SelectObject(dc, old);
    return {text.empty() ? 0 : rect.right - rect.left, rect.bottom - rect.top};
}

void FitToText(const NativeControl& control, SIZE text) {
    ::SetWindowPos(control.hwnd, nullptr, 0, 0, text.cx, text.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitToText(const NativeControl& control) {
    const int length = ::GetWindowTextLengthW(control.hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control.hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control.hwnd, WM_GETFONT, 0, 0));
    FitToText(control, TextSize(text, font));
}

namespace {

bool IsClass(HWND hwnd, const wchar_t* name) {
    wchar_t buffer[32] = {};
    ::GetClassNameW(hwnd, buffer, 32);
    return ::lstrcmpiW(buffer, name) == 0;
}

bool IsPushButton(HWND hwnd) {
    if (!IsClass(hwnd, L"BUTTON")) return false;
    const LONG_PTR type = ::GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsMultiLineEdit(HWND hwnd) {
    return IsClass(hwnd, L"EDIT") && (::GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_MULTILINE) != 0;
}

// The form a message's window belongs to, or none.
HWND FormOf(HWND hwnd) {
    if (hwnd == nullptr || Application == nullptr) return nullptr;
    const HWND root = ::GetAncestor(hwnd, GA_ROOT);
    for (const auto& form : Application->Forms()) {
        if (form->Native().hwnd == root) return root;
    }
    return nullptr;
}

}  // namespace

void DispatchOne(MSG& message) {
    if (message.message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0) {
        // A window's chords come before any control's own use of the keys.
        if (const HWND root = FormOf(message.hwnd); root != nullptr) {
            for (const auto& form : Application->Forms()) {
                if (form->Native().hwnd != root) continue;
                const auto& chords = form->Shortcuts();
                for (std::size_t i = 0; i < chords.size(); ++i) {
                    if (ChordKey(chords[i].first) != message.wParam) continue;
                    if ((message.lParam & (1 << 30)) == 0) form->RunShortcut(i);  // not a repeat
                    return;
                }
            }
        }
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // Enter presses only the focused button; a question box takes it as a line break;
        // anywhere else it does nothing (no button is a default button).
        const HWND focus = ::GetFocus();
        if (IsPushButton(focus)) {
            if ((message.lParam & (1 << 30)) == 0)
                ::SendMessageW(focus, BM_CLICK, 0, 0);  // not a repeat
            return;
        }
        if (!IsMultiLineEdit(focus)) return;
    } else if (message.message == WM_CHAR && message.wParam == L'\r' &&
               !IsMultiLineEdit(::GetFocus())) {
        return;
    } else if (const HWND form = FormOf(message.hwnd);
               form != nullptr && ::IsDialogMessageW(form, &message)) {
        // Tab and Shift+Tab follow the tab order; Space presses the focused button.
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

}  // namespace geotest::forms
