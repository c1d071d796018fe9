#pragma once
// Text saved as UTF-16, as Windows Notepad's "Unicode" and "Unicode big endian" save it.

#include <string>
#include <string_view>

namespace geotest::testing {

inline std::string Utf16(std::u16string_view text, bool littleEndian = true, bool bom = true) {
    std::string out;
    if (bom) out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

}  // namespace geotest::testing
