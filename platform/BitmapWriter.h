#pragma once
// A small writer of Windows bitmap files, for test fixtures, fuzzing seeds, benchmarks and the
// sample pictures. By default writes a 40-byte header, 1/2/4/8 bits with a palette or 16/24/32
// bits, bottom-up or top-down, uncompressed or RLE8. Tests may ask for the other header kinds,
// channel masks, a colour count, an odd pixel-data offset or pixel bytes of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace geotest {

struct BitmapPlan {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 24;
    bool TopDown = false;
    bool Rle8 = false;                   // only with 8 bits per pixel
    std::vector<std::uint32_t> Palette;  // 0xRRGGBB, for 1, 2, 4 and 8 bits
    // Per pixel, rows top to bottom: an index, 0xRRGGBB for 24 bits, the pixel as stored for 16
    // and 32 bits (0xXXRRGGBB without masks).
    std::vector<std::uint32_t> Values;

    // 12 (OS/2 1.x: 16-bit sizes, 3-byte palette entries), 16 or 64 (OS/2 2.x), 40, 52, 56,
    // 108 or 124.
    int HeaderSize = 40;
    // Red, green, blue (and alpha): written with compression 3 (6 with four masks), inside the
    // header from 52 bytes on, else right after it.
    std::vector<std::uint32_t> Masks;
    std::optional<std::uint32_t> Compression;  // written as given, over what the plan implies
    std::optional<std::uint32_t> ColorsUsed;   // default: the palette's size (0 past 8 bits)
    std::optional<std::uint32_t> OffBits;      // default: where the pixels start
    std::optional<std::string> PixelBytes;     // default: encoded from Values
};

std::string EncodeBitmap(const BitmapPlan& plan);

}  // namespace geotest
