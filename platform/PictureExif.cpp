/*
 * Finds the orientation value in TIFF-structured EXIF data and rearranges a picture's pixels to
 * match it. ExifOrientation scans the first directory and falls back to 1, which Oriented treats
 * as no change. Oriented fills a new bitmap by working out, for each output pixel, which input
 * pixel belongs there.
 */
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/PictureParts.h"

namespace geotest::picture {

// The EXIF orientation (1..8) in TIFF-structured data; 1 when absent or unreadable.
int ExifOrientation(std::string_view tiff) {
    if (tiff.size() < 8) return 1;
    const bool little = tiff.starts_with("II");
    if (!little && !tiff.starts_with("MM")) return 1;
    // Neither reader checks bounds, so callers must. The bytes 01 12 read as 0x0112 in "MM" data
    // and as 0x1201 in "II" data.
    const auto u16 = [&](std::size_t at) -> unsigned {
        const auto lo = static_cast<unsigned char>(tiff[at + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(tiff[at + (little ? 1 : 0)]);
        return static_cast<unsigned>(hi << 8 | lo);
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16
                      : static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    };
    const std::uint32_t ifd = u32(4);
    // Leaves room for the two-byte entry count; the size is at least 8 here, so the subtraction
    // cannot wrap.
    if (ifd > tiff.size() - 2) return 1;
    const unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        // Entries of 12 bytes follow the count: with ifd at 8, entry 1 starts at 22.
        const std::size_t entry = ifd + 2 + std::size_t{12} * i;
        if (entry + 12 > tiff.size()) return 1;
        // Tag 0x0112 is the orientation and type 3 a 16-bit number, held in the first two bytes of
        // the value field at offset 8.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// The picture turned as a camera's orientation tag says it was held.
TBitmap Oriented(TBitmap in, int orientation) {
    if (orientation <= 1) return in;
    const bool swaps = orientation >= 5;
    const int w = in.Width, h = in.Height;
    TBitmap out{swaps ? h : w, swaps ? w : h, std::vector<std::uint32_t>(in.Pixels.size())};
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                // A quarter turn clockwise: for a 3 by 2 input the output is 2 by 3, and its top
                // left pixel comes from (0, 1), the input's bottom left.
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                default:
                    sx = w - 1 - y, sy = x;
                    break;  // 8
            }
            out.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) +
                       static_cast<std::size_t>(x)] = in.At(sx, sy);
        }
    }
    return out;
}

}  // namespace geotest::picture
