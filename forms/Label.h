#pragma once
// A caption on a form that sizes itself to its text, from its top-left corner.
// Backend hooks (each of forms/qt and forms/win32 defines them): TLabel: its constructor,
// SetCaption, SetFont.
// Shared by both, in forms/Label.cpp: FittedFont.

#include <functional>
#include <string>

#include "forms/Control.h"
#include "forms/Graphics.h"

namespace geotest::forms {

class TLabel : public TControl {
  public:
    TLabel(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return caption_; }
    // A face the host replaced is made smaller where it would run wider than the design.
    void SetFont(const TFont& font);

  private:
    std::string caption_;
};

// The font a label shows its caption in: font itself, unless the host replaced its face and the
// caption would run more than 4 pixels wider than designWidth; then a smaller height, scaled
// from the measurement at font's own height to designWidth and checked once, taken down by
// single pixels (to 6 at least) only while it still runs wider. widthWith measures the caption
// in a font.
TFont FittedFont(const TFont& font, bool replaced, int designWidth,
                 const std::function<int(const TFont&)>& widthWith);

}  // namespace geotest::forms
