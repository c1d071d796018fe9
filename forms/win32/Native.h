#pragma once
// The Win32 backend's native objects behind the forms layer, and what its files share. Included
// only by forms/win32 and by the Win32 test driver.

#ifndef GEOTEST_FORMS_BACKEND
#error "This is the Win32 backend's own header: outside the backend, include the forms/ headers"
#endif

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Graphics.h"
#include "platform/Cp1251.h"
#include "platform/HostText.h"  // WideFromUtf8, Utf8FromWide

namespace geotest::forms {

class TControl;
class TForm;

struct NativeApplication {
    HINSTANCE instance = nullptr;
    // The hidden owner of every form: it holds the program's single task-bar entry.
    HWND owner = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int exitCode = 0;
    // The accessibility properties' service, made when an accessibility client first asks a
    // window of ours (WM_GETOBJECT) and kept; until then the properties wait here, so a start-up
    // nobody reads aloud pays nothing for COM.
    IAccPropServices* accessibility = nullptr;
    struct AccessibleProperty {
        HWND hwnd;
        MSAAPROPID property;
        std::wstring text;
    };
    std::vector<AccessibleProperty> waitingProperties;
    bool comStarted = false;
};

struct NativeForm {
    HWND hwnd = nullptr;
    int left = 0, top = 0;                  // the designed place of the frame
    int clientWidth = 0, clientHeight = 0;  // the design client size, 96 dpi
    TFont font{"MS Sans Serif", 11, TColor::clWindowText};
    HFONT hfont = nullptr;
    int scrollX = 0, scrollY = 0;  // how far the client area is scrolled, in device pixels
    UINT dpi = 96;
    HWND focus = nullptr;  // the control that has the focus when the window is active
};

struct NativeControl {
    HWND hwnd = nullptr;
    TFont font;
    HFONT hfont = nullptr;  // made from font when the control has a font of its own
    TColor color = TColor::clWindowText;
    bool autoSize = false;           // a label: sized to its caption
    WNDPROC originalProc = nullptr;  // of a subclassed system control
};

// The virtual key of a chord of TForm::AddShortcut, all of them with Ctrl: 'A'..'Z' (a letter's
// key on any layout), VK_PRIOR or VK_NEXT; 0 for a chord it does not know.
UINT ChordKey(const std::string& chord);

// Draws a list box's line on its row, wrapped at the row's width (WM_DRAWITEM, ListBox.cpp).
void DrawListLine(const DRAWITEMSTRUCT& item);

// Gives the accessibility properties that wait (see NativeApplication) to the system; called on
// WM_GETOBJECT by every window of ours.
void GiveAccessibleProperties();

// Text is Windows-1251 inside and UTF-16 at the Win32 boundary: Cp1251ToWide, WideToCp1251.

// Shows a system box (MessageBoxW) modal to the whole program: every enabled window of this
// thread disabled until it is closed, the window active before active again after. show gets
// the box's owner (the active window, else the application's window) and returns its answer.
int ShowModalToProgram(const std::function<int(HWND owner)>& show);

// The header of a 32-bit top-down bitmap, the pixel layout of TBitmap.
BITMAPINFO TopDownRgb32(int width, int height);

// Design pixels (96 dpi) to the window's device pixels and back.
int Scale(int designPixels, UINT dpi);
int Unscale(int devicePixels, UINT dpi);

COLORREF ColorRef(TColor color);
// A font by name and character height in pixels, at a resolution.
HFONT MakeFont(const TFont& font, UINT dpi);
// The face asked of Windows for a font name at a resolution: the name, the scalable twin of a
// bitmap face, or the nearest installed face for one the host lacks (*substituted then true).
std::wstring FaceAt(const std::string& name, UINT dpi, bool* substituted = nullptr);

// The resolution a window is drawn at, and the outer rectangle for a client rectangle at a
// resolution, on every Windows from 7 on (Dpi.cpp).
UINT WindowDpi(HWND hwnd);
void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// Creates a control's window on its form's client area, at its design place, with the form's
// font; shows it.
HWND CreateControl(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                   const std::wstring& text);

// The control whose window this is, or none; and forgetting it as the window goes.
TControl* ControlOf(HWND hwnd);
void DetachControl(HWND hwnd);

// Gives a control a font of its own, made at the form's resolution, or the one given (made so,
// and owned by the control from then on).
void SetControlFont(TControl& control, const TFont& font, HFONT made = nullptr);

// Sizes a control to its text in its font, from its top-left corner; or to a text size already
// measured (TextSize) in that font.
void FitToText(const NativeControl& control);
void FitToText(const NativeControl& control, SIZE text);

// The size of a one-line text in a font (an empty text: no width, a line's height), and whether
// the host drew it in another face than asked.
SIZE TextSize(const std::wstring& text, HFONT font, bool* replaced = nullptr,
              const std::wstring& face = {});

// A form's scroll bars set for its window's size (Scroll.cpp); a scroll bar's message handled.
void UpdateScrollBars(NativeForm& native);
void OnScroll(NativeForm& native, int bar, WPARAM wParam);

// The image area's window class.
extern const wchar_t* const kImageClass;
void RegisterImageClass(HINSTANCE instance);

// One message of the event loop, as the program handles it: dialog-style keyboard navigation,
// Enter and Space only on the focused button. Shared with the test driver.
void DispatchOne(MSG& message);

// Registers the window classes and makes the owner window; once per process.
void InitializeWindows(NativeApplication& application);
// The forms' window class, (re)registered with the application's icons; while no form exists.
inline constexpr const wchar_t* kFormClass = L"GeotestForm";
void RegisterFormClass(const NativeApplication& application);

}  // namespace geotest::forms
