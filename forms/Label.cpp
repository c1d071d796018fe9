#include "forms/Label.h"

#include <algorithm>

namespace geotest::forms {

TFont TLabel::FittedFont(const TFont& font, bool replaced,
                         const std::function<int(const TFont&)>& widthWith) const {
    // The stand-in for a narrow face (Mistral) can be far wider than the original: scale it down
    // to the design width in one step, then by single pixels if rounding left it too wide.
    const int width = widthWith(font);
    if (!replaced || width <= Width() + 4) return font;
    TFont smaller = font;
    smaller.Height = std::max(6, font.Height * Width() / width);
    while (smaller.Height > 6 && widthWith(smaller) > Width() + 4) --smaller.Height;
    return smaller;
}

}  // namespace geotest::forms
