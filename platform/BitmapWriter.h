#pragma once
// A small writer of Windows bitmap files, for test fixtures, fuzzing seeds, benchmarks and the
// sample pictures. Writes 40-byte headers, 1/4/8 bits with a palette or 24/32 bits, bottom-up
// or top-down, uncompressed or RLE8.

#include <cstdint>
#include <string>
#include <vector>

namespace geotest {

struct BitmapPlan {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 24;
    bool TopDown = false;
    bool Rle8 = false;                   // only with 8 bits per pixel
    std::vector<std::uint32_t> Palette;  // 0xRRGGBB, for 1, 4 and 8 bits
    std::vector<std::uint32_t> Values;   // per pixel, rows top to bottom: an index or 0xRRGGBB
};

std::string EncodeBitmap(const BitmapPlan& plan);

}  // namespace geotest
