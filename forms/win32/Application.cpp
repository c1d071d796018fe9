#include "forms/Application.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

// The owner window: zero-sized, so it shows nothing but the program's task-bar entry, whose
// window menu offers Restore, Minimize and Close.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                // Close on the task-bar entry closes the main window, even while it is hidden.
                if (Application != nullptr && Application->MainForm() != nullptr) {
                    ::SendMessageW(Application->MainForm()->Native().hwnd, WM_CLOSE, 0, 0);
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            if (Application != nullptr && Application->MainForm() != nullptr) {
                ::SendMessageW(Application->MainForm()->Native().hwnd, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // Logging off or shutting down ends the event loop.
            if (wParam != 0 && Application != nullptr) Application->EndLoop(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// An XPM picture (the icon's lines) as 32-bit pixels with a transparency mask.
HICON IconFromXpm(const char* const* xpm, int size) {
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        perPixel < 1)
        return nullptr;
    std::map<std::string, std::uint32_t> palette;  // 0 is transparent
    for (int i = 0; i < colours; ++i) {
        const std::string line = xpm[1 + i];
        const std::string key = line.substr(0, static_cast<std::size_t>(perPixel));
        const std::size_t hash = line.find('#');
        palette[key] = hash == std::string::npos
                           ? 0u
                           : 0xFF000000u | std::strtoul(line.c_str() + hash + 1, nullptr, 16);
    }
    // Nearest-neighbour scaling to the size Windows asks for.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        const char* row = xpm[1 + colours + y * height / size];
        for (int x = 0; x < size; ++x) {
            const std::string key(row + static_cast<std::size_t>(x * width / size * perPixel),
                                  static_cast<std::size_t>(perPixel));
            pixels[static_cast<std::size_t>(y) * size + x] = palette[key];
        }
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                              DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

}  // namespace

bool TApplication::HasDesktop(std::string*) {
    return true;  // a Windows program always starts on a desktop
}

void TApplication::UseOffscreen() {
    // Nothing to choose: a form's snapshot is drawn into a bitmap whether it is shown or not.
}

TApplication::TApplication(int&, char**) : native_(std::make_unique<NativeApplication>()) {
    native_->instance = ::GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    WNDCLASSEXW owner{};
    owner.cbSize = sizeof owner;
    owner.lpfnWndProc = OwnerProc;
    owner.hInstance = native_->instance;
    owner.lpszClassName = L"GeotestApplication";
    ::RegisterClassExW(&owner);
    InitializeWindows(*native_);

    const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    native_->owner =
        ::CreateWindowExW(0, L"GeotestApplication", L"",
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x,
                          y, 0, 0, nullptr, nullptr, native_->instance, nullptr);
    // The entry's window menu: Restore, Minimize and Close only.
    const HMENU menu = ::GetSystemMenu(native_->owner, FALSE);
    for (const UINT item : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) ::DeleteMenu(menu, item, MF_BYCOMMAND);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (native_->owner != nullptr) ::DestroyWindow(native_->owner);
    for (const HICON icon : {native_->bigIcon, native_->smallIcon}) {
        if (icon != nullptr) ::DestroyIcon(icon);
    }
    if (native_->accessibility != nullptr) native_->accessibility->Release();
    if (native_->comStarted) ::CoUninitialize();
    ::UnregisterClassW(kFormClass, native_->instance);  // it names the icons destroyed here
    Application = nullptr;
}

void TApplication::SetIcon(const char* const* xpm) {
    const HICON oldBig = native_->bigIcon;
    const HICON oldSmall = native_->smallIcon;
    native_->bigIcon = IconFromXpm(xpm, ::GetSystemMetrics(SM_CXICON));
    native_->smallIcon = IconFromXpm(xpm, ::GetSystemMetrics(SM_CXSMICON));
    // The task-bar entry's window, of a class of its own, is given them.
    ::SendMessageW(native_->owner, WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(native_->bigIcon));
    ::SendMessageW(native_->owner, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(native_->smallIcon));
    // The forms have them from their class, made before or after: the class is registered anew
    // while no form exists, and changed in place (for all of them) once one does.
    if (forms_.empty()) {
        RegisterFormClass(*native_);
    } else {
        const HWND any = forms_.front()->Native().hwnd;
        ::SetClassLongPtrW(any, GCLP_HICON, reinterpret_cast<LONG_PTR>(native_->bigIcon));
        ::SetClassLongPtrW(any, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(native_->smallIcon));
        for (const auto& form : forms_) {
            ::SetWindowPos(form->Native().hwnd, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                               SWP_FRAMECHANGED);  // title bars drawn with them
        }
    }
    for (const HICON icon : {oldBig, oldSmall}) {
        if (icon != nullptr) ::DestroyIcon(icon);
    }
}

int TApplication::Run() {
    // The task-bar entry: the owner window shown at no size (the title stays as set).
    ::SetWindowTextW(native_->owner, Cp1251ToWide(Title).c_str());
    ::ShowWindow(native_->owner, SW_SHOWNOACTIVATE);
    if (TForm* main = MainForm()) main->Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) DispatchOne(message);
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : native_->exitCode;
}

bool TApplication::HasTaskBarEntry() const {
    return true;
}

void TApplication::EndLoop(int exitCode) {
    native_->exitCode = exitCode;
    ::PostQuitMessage(exitCode);
}

}  // namespace geotest::forms
