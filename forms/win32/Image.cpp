/*
 * Shows a bitmap in a child window of its own class and accepts files dropped on it. ImageProc
 * finds the TImage through ControlOf; painting and snapshots share Draw, and a drop ends in
 * FileDropped. PictureChanged only marks the window as outdated, and the drawing follows with the
 * next WM_PAINT. RegisterImageClass must run before a TImage is made.
 */
#include "forms/Image.h"

#include "forms/Form.h"
#include "forms/win32/Native.h"

// After windows.h, which Native.h includes.
#include <shellapi.h>

namespace geotest::forms {
namespace {

// Draws the picture from the area's top-left corner, at the window's resolution.
void Draw(HWND hwnd, HDC dc) {
    const auto* image = dynamic_cast<const TImage*>(ControlOf(hwnd));
    // With no picture, the background in the class's colour is what shows.
    if (image == nullptr || image->Picture().Width == 0) return;
    const TBitmap& picture = image->Picture();
    const BITMAPINFO info = TopDownRgb32(picture.Width, picture.Height);
    const UINT dpi = image->Owner().Native().dpi;
    // At 96 dpi the pixels are copied one to one; at other resolutions the picture is stretched,
    // with HALFTONE averaging the pixels.
    if (dpi == 96) {
        ::SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(picture.Width), static_cast<DWORD>(picture.Height), 0, 0,
            0, static_cast<UINT>(picture.Height), picture.Pixels.data(), &info, DIB_RGB_COLORS);
    } else {
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchDIBits(dc, 0, 0, Scale(picture.Width, dpi), Scale(picture.Height, dpi), 0, 0,
                        picture.Width, picture.Height, picture.Pixels.data(), &info, DIB_RGB_COLORS,
                        SRCCOPY);
    }
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint is needed even if Draw paints nothing: it marks the window as up to date, and
        // without it WM_PAINT would keep coming.
        Draw(hwnd, ::BeginPaint(hwnd, &paint));
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {  // a snapshot of the window
        Draw(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::wstring file;
        // The index 0xFFFFFFFF asks for the number of files; only the first one is used.
        if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
            // The length comes without the null: a path of 12 characters gets 13 places, and the
            // second call's count trims it to 12.
            file.resize(::DragQueryFileW(drop, 0, nullptr, 0) + 1);
            file.resize(::DragQueryFileW(drop, 0, file.data(), static_cast<UINT>(file.size())));
        }
        ::DragFinish(drop);
        // The name has been copied by now, so the drop is already released when the image's
        // handler runs.
        if (auto* image = dynamic_cast<TImage*>(ControlOf(hwnd)); image != nullptr && !file.empty())
            image->FileDropped(Utf8FromWide(file));
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterImageClass(HINSTANCE instance) {
    WNDCLASSEXW image{};
    image.cbSize = sizeof image;
    image.lpfnWndProc = ImageProc;
    image.hInstance = instance;
    image.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    image.lpszClassName = kImageClass;
    ::RegisterClassExW(&image);
}

TImage::TImage(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    SetNative(std::make_unique<NativeControl>());
    Native().hwnd = CreateControl(*this, kImageClass, 0, 0, L"");
}

// The background is erased too, so nothing of a larger previous picture remains around a smaller
// one.
void TImage::PictureChanged() {
    ::InvalidateRect(Native().hwnd, nullptr, TRUE);
}

// This sets WS_EX_ACCEPTFILES on the window, the style the test driver's DropFile looks for.
void TImage::TakeDrops() {
    ::DragAcceptFiles(Native().hwnd, TRUE);
}

}  // namespace geotest::forms
