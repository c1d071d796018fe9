#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

// Functions newer than Windows 7, looked up once at run time: the program must start on
// every version from Windows 7 SP1 on, so it imports none of them.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    // The usual cast of GetProcAddress's result to the function's own type.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

struct NewerFunctions {
    GetDpiForWindowFn getDpiForWindow = nullptr;                    // Windows 10 1607
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi = nullptr;  // Windows 10 1607
    GetDpiForMonitorFn getDpiForMonitor = nullptr;                  // Windows 8.1, shcore.dll
    NewerFunctions() {
        const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        getDpiForWindow = Lookup<GetDpiForWindowFn>(user32, "GetDpiForWindow");
        adjustWindowRectExForDpi =
            Lookup<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
        if (getDpiForWindow == nullptr) {
            // From the system folder only, never from beside the program.
            const HMODULE shcore =
                ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            getDpiForMonitor = Lookup<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor");
        }
    }
};

const NewerFunctions& Newer() {
    static const NewerFunctions functions;
    return functions;
}

UINT SystemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT WindowDpi(HWND hwnd) {
    const NewerFunctions& newer = Newer();
    if (newer.getDpiForWindow != nullptr) {
        const UINT dpi = newer.getDpiForWindow(hwnd);
        if (dpi != 0) return dpi;
    }
    if (newer.getDpiForMonitor != nullptr) {
        UINT x = 0, y = 0;
        constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
        if (SUCCEEDED(newer.getDpiForMonitor(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY),
                                             kEffectiveDpi, &x, &y)) &&
            x != 0)
            return x;
    }
    return SystemDpi();
}

void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    const NewerFunctions& newer = Newer();
    if (newer.adjustWindowRectExForDpi != nullptr &&
        newer.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi) != FALSE)
        return;
    // Before Windows 10 the frame is measured at the system's resolution, which is also the
    // window's unless a Windows 8.1 monitor has its own.
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace geotest::forms
