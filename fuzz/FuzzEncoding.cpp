// The checker's encoding detection against iconv's reading of UTF-8, and the Windows-1251
// conversions as a round trip.
#include <iconv.h>
#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Cp1251.h"

namespace {

// Whether iconv takes the bytes as UTF-8, and whether they hold Cyrillic letters and no other
// character above ASCII.
bool IconvModel(std::string in, bool& onlyCyrillic) {
    static iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    bool cyrillic = false, other = false;
    for (std::size_t i = 0; i + 4 <= out.size() - outLeft; i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(out.data() + i);
        const std::uint32_t cp =
            p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        cyrillic = cyrillic || (cp >= 0x400 && cp <= 0x4FF);
        other = other || (cp > 0x7F && (cp < 0x400 || cp > 0x4FF));
    }
    onlyCyrillic = cyrillic && !other;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool onlyCyrillic = false;
    const bool valid = IconvModel(bytes, onlyCyrillic);
    if (geotest::IsValidUtf8(bytes) != valid) std::abort();
    // Only well-formed UTF-8 with a byte above 127 is taken for UTF-8.
    const bool high = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
    if (geotest::LooksLikeUtf8(bytes) && !(valid && high)) std::abort();
    // Russian saved as UTF-8 is always found.
    if (valid && onlyCyrillic && !geotest::LooksLikeUtf8(bytes)) std::abort();

    // Every byte but the unassigned 0x98 survives a trip through UTF-8.
    std::string expected = bytes;
    for (char& c : expected) c = c == '\x98' ? '?' : c;
    if (geotest::Utf8ToCp1251(geotest::Cp1251ToUtf8(bytes)) != expected) std::abort();
    return 0;
}
