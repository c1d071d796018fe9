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
    bool replaced = false;
    const HFONT probe = MakeFont(font, dpi);
    TextWidth(caption, probe, &replaced, face);
    ::DeleteObject(probe);
    replaced = replaced || substituted;
    SetControlFont(*this, FittedFont(font, replaced, [&](const TFont& candidate) {
        const HFONT measured = MakeFont(candidate, dpi);
        const int width = Unscale(TextWidth(caption, measured), dpi);
        ::DeleteObject(measured);
        return width;
    }));
    FitToText(Native());
}

}  // namespace geotest::forms
