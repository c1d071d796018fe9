// A form drawn into a bitmap, shown or not: what the preview and the tests see.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/win32/Native.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"

namespace geotest::forms {
namespace {

// A mark that any drawing replaces: a window that draws nothing (no desktop under Wine makes no
// window at all) is a failure, not a black picture.
constexpr std::uint32_t kUndrawn = 0x01020304;

// A 32-bit top-down bitmap selected into a memory device context, filled with the mark.
class Canvas {
  public:
    Canvas(int width, int height) : count_(static_cast<std::size_t>(width) * height) {
        const BITMAPINFO info = TopDownRgb32(width, height);
        void* bits = nullptr;
        const HDC screen = ::GetDC(nullptr);
        dc_ = screen != nullptr ? ::CreateCompatibleDC(screen) : nullptr;
        bitmap_ = dc_ != nullptr
                      ? ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                      : nullptr;
        const DWORD error = ::GetLastError();
        if (screen != nullptr) ::ReleaseDC(nullptr, screen);
        if (bitmap_ == nullptr || bits == nullptr) {
            if (dc_ != nullptr) ::DeleteDC(dc_);
            throw Failure(
                Utf8ToCp1251("не удалось нарисовать окно: нет рабочего стола, на котором рисовать "
                             "(ошибка Windows " +
                             std::to_string(error) + ")"));
        }
        pixels_ = static_cast<std::uint32_t*>(bits);
        std::fill(pixels_, pixels_ + count_, kUndrawn);
        old_ = ::SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    const std::uint32_t* Pixels() const { return pixels_; }
    bool Drawn() const {
        ::GdiFlush();
        return !std::all_of(pixels_, pixels_ + count_,
                            [](std::uint32_t p) { return p == kUndrawn; });
    }

  private:
    std::size_t count_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// A control printed at its place: at its own origin (controls clip to their client rectangle in
// device units) on a copy of what lies under it, which then goes to its place.
void PrintControl(HWND form, HWND child, HDC dc) {
    RECT place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&place), 2);
    const int w = place.right - place.left, h = place.bottom - place.top;
    if (w <= 0 || h <= 0) return;
    const HDC childDc = ::CreateCompatibleDC(dc);
    const HBITMAP childBitmap = ::CreateCompatibleBitmap(dc, w, h);
    const HGDIOBJ oldChild = ::SelectObject(childDc, childBitmap);
    ::BitBlt(childDc, 0, 0, w, h, dc, place.left, place.top, SRCCOPY);
    ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(childDc),
                   PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    ::BitBlt(dc, place.left, place.top, w, h, childDc, 0, 0, SRCCOPY);
    ::SelectObject(childDc, oldChild);
    ::DeleteObject(childBitmap);
    ::DeleteDC(childDc);
}

}  // namespace

TBitmap TForm::Snapshot() const {
    // The window paints itself and its controls into a bitmap (WM_PRINT), shown or not, at its
    // own resolution; a resolution other than 96 dpi is brought back to the design size.
    const NativeForm& native = *native_;
    const int width = Scale(native.clientWidth, native.dpi);
    Canvas canvas(width, Scale(native.clientHeight, native.dpi));
    // Controls draw only while their window is shown: a hidden one is shown for the moment far
    // off the screen, without activation.
    const bool hidden = !::IsWindowVisible(native.hwnd);
    RECT frame;
    ::GetWindowRect(native.hwnd, &frame);
    if (hidden) {
        ::SetWindowPos(native.hwnd, nullptr, -32000, -32000, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    ::SendMessageW(native.hwnd, WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc()),
                   PRF_CLIENT | PRF_ERASEBKGND);
    // A hidden window's children are not printed with it: each is printed at its place.
    for (const auto& control : controls_)
        PrintControl(native.hwnd, control->Native().hwnd, canvas.Dc());
    if (hidden) {
        ::SetWindowPos(native.hwnd, nullptr, frame.left, frame.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    if (!canvas.Drawn())
        throw Failure(
            Utf8ToCp1251("не удалось нарисовать окно: ничего не нарисовано (нет рабочего стола, на "
                         "котором рисовать)"));

    TBitmap out{native.clientWidth, native.clientHeight, {}};
    out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            const int sx = Scale(x, native.dpi), sy = Scale(y, native.dpi);
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] =
                0xFF000000u |
                (canvas.Pixels()[static_cast<std::size_t>(sy) * width + sx] & 0xFFFFFF);
        }
    }
    return out;
}

}  // namespace geotest::forms
