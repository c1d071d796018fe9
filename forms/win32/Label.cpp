#include "forms/Label.h"

#include "forms/Form.h"
#include "forms/win32/Native.h"

namespace geotest::forms {

TLabel::TLabel(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : TControl(owner, left, top, width, height), caption_(caption) {
    auto native = std::make_unique<NativeControl>();
    native->autoSize = true;
    SetNative(std::move(native));
    Native().hwnd =
        CreateControl(*this, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, Cp1251ToWide(caption));
    FitToText(Native());
}

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    ::SetWindowTextW(Native().hwnd, Cp1251ToWide(caption).c_str());
    // A label sizes itself to its caption, from its top-left corner.
    FitToText(Native());
}

void TLabel::SetFont(const TFont& font) {
    const UINT dpi = Owner().Native().dpi;
    bool substituted = false;
    const std::wstring face = FaceAt(font.Name, dpi, &substituted);
    const std::wstring caption = Cp1251ToWide(caption_);
    // One font made and measured at the design size, which also tells the face drawn; the last
    // font made is kept for the label with its measure, since it is the one chosen unless the
    // fitting ran down to its smallest size. The label is then sized by that measure.
    bool replaced = false;
    HFONT made = MakeFont(font, dpi);
    int madeHeight = font.Height;
    SIZE measured = TextSize(caption, made, &replaced, face);
    const int widthAtDesignSize = Unscale(measured.cx, dpi);
    const TFont fitted =
        FittedFont(font, replaced || substituted, Width(), [&](const TFont& candidate) {
            if (candidate.Height == font.Height) return widthAtDesignSize;
            ::DeleteObject(made);
            made = MakeFont(candidate, dpi);
            madeHeight = candidate.Height;
            measured = TextSize(caption, made);
            return Unscale(measured.cx, dpi);
        });
    if (madeHeight != fitted.Height) {
        ::DeleteObject(made);
        made = MakeFont(fitted, dpi);
        measured = TextSize(caption, made);
    }
    SetControlFont(*this, fitted, made);
    FitToText(Native(), measured);
}

}  // namespace geotest::forms
