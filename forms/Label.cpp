#include "forms/Label.h"

#include <algorithm>

namespace geotest::forms {

TFont FittedFont(const TFont& font, bool replaced, int designWidth,
                 const std::function<int(const TFont&)>& widthWith) {
    // The stand-in for a narrow face (Mistral) can be far wider than the original: scale it down
    // to the design width in one step, then by single pixels if rounding left it too wide.
    const int room = designWidth + 4;
    const int width = widthWith(font);
    if (!replaced || width <= room) return font;
    TFont smaller = font;
    smaller.Height = std::max(6, font.Height * designWidth / width);
    while (smaller.Height > 6 && widthWith(smaller) > room) --smaller.Height;
    return smaller;
}

}  // namespace geotest::forms
