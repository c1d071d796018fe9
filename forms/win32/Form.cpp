/*
 * Runs a form as a top-level window: creates and places it, scales it to the window's resolution
 * and turns its messages into calls on its controls. The window's user data holds the TForm
 * pointer by which FormProc finds the form; before the constructor sets it and after the
 * destructor clears it, messages get the default handling. Sizes are kept in design units and
 * scaled when applied, so a new resolution can be worked out afresh. InitializeWindows must have
 * registered the window classes before a form is made.
 */
#include "forms/Form.h"

#include <algorithm>
#include <string>

#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Control.h"
#include "forms/ListBox.h"
#include "forms/Memo.h"
#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

constexpr DWORD kStyle = WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;  // no WS_SYSMENU: no buttons
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

TForm* FormOf(HWND hwnd) {
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The outer size for the design client size at the window's resolution.
SIZE OuterSize(const NativeForm& native) {
    // The client area starts at (0, 0) and the frame grows it outwards, so left and top turn
    // negative. With a frame of 8 and 31 pixels on top, 400 by 300 becomes (-8, -31, 408, 308), a
    // size of 416 by 339.
    RECT rect{0, 0, Scale(native.clientWidth, native.dpi), Scale(native.clientHeight, native.dpi)};
    AdjustForDpi(rect, kStyle, kExStyle, native.dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Everything scaled anew for another resolution: the controls' places and fonts.
void Rescale(TForm& form, UINT dpi) {
    NativeForm& native = form.Native();
    native.dpi = dpi;
    // The controls are put back at their unscrolled places below, so the offsets must be zero to
    // match.
    native.scrollX = native.scrollY = 0;
    // Kept until the controls have their new fonts, since a window goes on using the font handle
    // it was given.
    const HFONT old = native.hfont;
    native.hfont = MakeFont(native.font, dpi);
    for (const auto& control : form.Controls()) {
        NativeControl& c = control->Native();
        ::SetWindowPos(c.hwnd, nullptr, Scale(control->Left(), dpi), Scale(control->Top(), dpi),
                       Scale(control->Width(), dpi), Scale(control->Height(), dpi),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // No font of its own means that the control shares the form's; otherwise its own font is
        // set again for the new resolution.
        if (c.hfont == nullptr) {
            ::SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native.hfont), TRUE);
        } else {
            SetControlFont(*control, c.font);
        }
        // Comes after the font, because the text's measure depends on it, and replaces the merely
        // scaled size.
        if (c.autoSize) FitToText(c);
    }
    if (old != nullptr) ::DeleteObject(old);
}

// A case that breaks out of the switch still gets the default handling; one that returns has dealt
// with the message itself.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm* form = FormOf(hwnd);
    if (form == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    NativeForm& native = form->Native();
    switch (message) {
        case WM_GETOBJECT:
            GiveAccessibleProperties();
            break;
        // The default handling would destroy the window, so this message never reaches it: the
        // window lives until the TForm is destroyed. CloseQuery can refuse, and the form then
        // stays as it is.
        case WM_CLOSE:
            // A close request hides the window; the application decides whether the program ends.
            if (!form->CloseQuery()) return 0;
            ::ShowWindow(hwnd, SW_HIDE);
            if (Application != nullptr) Application->FormClosed(*form);
            return 0;
        case WM_COMMAND: {
            // IDOK and IDCANCEL from the dialog keys (no control) do nothing.
            TControl* control = lParam != 0 ? ControlOf(reinterpret_cast<HWND>(lParam)) : nullptr;
            // Notification codes are numbered per control class and can coincide (BN_PAINT and
            // LBN_SELCHANGE are both 1), so each test checks the control's type as well as the
            // code.
            const WORD code = HIWORD(wParam);
            if (auto* button = dynamic_cast<TButton*>(control); button && code == BN_CLICKED)
                button->Click();
            if (auto* check = dynamic_cast<TCheckBox*>(control); check && code == BN_CLICKED)
                check->Click();
            // A multi-line edit sends no EN_CHANGE for the program's own WM_SETTEXT.
            if (auto* memo = dynamic_cast<TMemo*>(control); memo && code == EN_CHANGE)
                memo->Change();
            if (auto* list = dynamic_cast<TListBox*>(control); list && code == LBN_SELCHANGE)
                list->Select();
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_LISTBOX &&
                dynamic_cast<TListBox*>(ControlOf(item->hwndItem)) != nullptr) {
                DrawListLine(*item);
                return TRUE;
            }
            break;
        }
        case DM_GETDEFID:
            return 0;  // no default button
        case WM_CTLCOLORSTATIC:
        // The returned brush paints the control's background. These are system brushes, owned by
        // the window system, so nobody deletes them.
        case WM_CTLCOLOREDIT: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            const TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
            ::SetTextColor(
                dc, ColorRef(control != nullptr ? control->Native().color : TColor::clWindowText));
            // Read-only and disabled edit boxes ask through WM_CTLCOLORSTATIC instead and take the
            // branch below.
            if (message == WM_CTLCOLOREDIT) {
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            }
            // Labels and tick boxes are transparent on the form's colour.
            ::SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SIZE:
            UpdateScrollBars(native);
            return 0;
        case WM_HSCROLL:
            OnScroll(native, SB_HORZ, wParam);
            return 0;
        case WM_VSCROLL:
            OnScroll(native, SB_VERT, wParam);
            return 0;
        case WM_DPICHANGED: {
            // The new resolution is stored before the window is resized, so that the WM_SIZE this
            // brings updates the scroll bars with the new value.
            Rescale(*form, HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                           suggested->right - suggested->left, suggested->bottom - suggested->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void InitializeWindows(NativeApplication& application) {
    RegisterFormClass(application);
    RegisterImageClass(application.instance);
}

// Works as a first registration and as a renewal with other icons. A renewal needs all forms gone:
// a class that still has windows cannot be unregistered, and the old one then stays.
void RegisterFormClass(const NativeApplication& application) {
    // The icons are the class's: each form then has them from its making, where setting them on
    // every form would hand each icon to the window system once more.
    ::UnregisterClassW(kFormClass, application.instance);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = application.instance;
    form.hIcon = application.bigIcon;
    form.hIconSm = application.smallIcon;
    form.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class takes a system colour as its index plus one, so that index 0 is not mistaken for no
    // brush.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);  // clBtnFace
    form.lpszClassName = kFormClass;
    ::RegisterClassExW(&form);
}

TForm::TForm() : native_(std::make_unique<NativeForm>()) {
    const HWND owner = Application != nullptr ? Application->Native().owner : nullptr;
    // The size is a placeholder until SetBounds. Messages sent during this call find no TForm yet
    // and get the default handling.
    native_->hwnd =
        ::CreateWindowExW(kExStyle, kFormClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                          owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(native_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The resolution can be asked only once the window exists, and the font is made for it.
    native_->dpi = WindowDpi(native_->hwnd);
    native_->hfont = MakeFont(native_->font, native_->dpi);
}

TForm::~TForm() {
    // The controls go first, while the form's window and font still exist. The user data is
    // cleared before the window is destroyed, so that its last messages do not reach a
    // half-destroyed form, and the font goes after the windows using it.
    controls_.clear();
    ::SetWindowLongPtrW(native_->hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(native_->hwnd);
    if (native_->hfont != nullptr) ::DeleteObject(native_->hfont);
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    ::SetWindowTextW(native_->hwnd, Cp1251ToWide(caption).c_str());
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    designBounds_ = {left, top, outerWidth, outerHeight};
    native_->left = left;
    native_->top = top;
    // The outer size includes the frame as designed, which is taken off here; OuterSize then adds
    // the real frame of the running system. If the design frame were 4 and the caption 23, 408 by
    // 327 would give a client area of 400 by 300.
    native_->clientWidth = outerWidth - 2 * DesignFrameWidth;
    native_->clientHeight = outerHeight - DesignFrameWidth - DesignCaptionHeight;
    const SIZE outer = OuterSize(*native_);
    ::SetWindowPos(native_->hwnd, nullptr, Scale(left, native_->dpi), Scale(top, native_->dpi),
                   outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBorderIcons(std::initializer_list<TBorderIcon> icons) {
    // Only a system menu would bring title-bar buttons; none of the program's windows has one.
    LONG_PTR style = ::GetWindowLongPtrW(native_->hwnd, GWL_STYLE);
    bool systemMenu = false;
    for (const TBorderIcon icon : icons)
        systemMenu = systemMenu || icon == TBorderIcon::biSystemMenu;
    // Only this one bit changes; the other style bits stay as they were read.
    style = systemMenu ? style | WS_SYSMENU : style & ~static_cast<LONG_PTR>(WS_SYSMENU);
    ::SetWindowLongPtrW(native_->hwnd, GWL_STYLE, style);
}

void TForm::SetColor(TColor) {
    // The window class paints clBtnFace, the only colour a form has.
}

void TForm::SetFont(const TFont& font) {
    native_->font = font;
    if (native_->hfont != nullptr) ::DeleteObject(native_->hfont);
    native_->hfont = MakeFont(font, native_->dpi);
    for (const auto& control : controls_) {
        // Controls with a font of their own keep it.
        if (control->Native().hfont == nullptr) {
            ::SendMessageW(control->Native().hwnd, WM_SETFONT,
                           reinterpret_cast<WPARAM>(native_->hfont), TRUE);
            if (control->Native().autoSize) FitToText(control->Native());
        }
    }
}

void TForm::ShortcutAdded(std::size_t) {
    // Matched as the keys come, in the message loop (DispatchOne).
}

void TForm::ApplyTabOrder() {
    // The dialog keys follow the windows' z-order.
    HWND previous = HWND_TOP;
    // Each window is put directly behind the one before it: for A, B, C, A goes to the top, B
    // behind A and C behind B.
    for (TControl* control : tabOrder_) {
        ::SetWindowPos(control->Native().hwnd, previous, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Native().hwnd;
    }
}

void TForm::Show() {
    // Only a hidden form is placed; one already on screen stays where the user has moved it.
    if (!::IsWindowVisible(native_->hwnd)) {
        // The designed place, unless part of the window would be off the monitor's work area.
        const SIZE outer = OuterSize(*native_);
        const POINT designed{Scale(native_->left, native_->dpi), Scale(native_->top, native_->dpi)};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromPoint(designed, MONITOR_DEFAULTTOPRIMARY), &monitor);
        // The monitor reports edges, while PlaceOnArea takes a corner with a width and height.
        const RECT& work = monitor.rcWork;
        const TRect place =
            PlaceOnArea({designed.x, designed.y, outer.cx, outer.cy},
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
        ::SetWindowPos(native_->hwnd, nullptr, place.Left, place.Top, place.Width, place.Height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Each call starts again at the first control in the tab order, whatever had the focus before.
    if (!tabOrder_.empty()) native_->focus = tabOrder_.front()->Native().hwnd;
    ::ShowWindow(native_->hwnd, SW_SHOW);
    ::SetForegroundWindow(native_->hwnd);
    // Set last, because activating a window puts the focus on the window itself by default.
    if (native_->focus != nullptr) ::SetFocus(native_->focus);
}

void TForm::Hide() {
    ::ShowWindow(native_->hwnd, SW_HIDE);
}

bool TForm::Visible() const {
    return ::IsWindowVisible(native_->hwnd) != FALSE;
}

}  // namespace geotest::forms
