#pragma once
// Pictures a teacher brings (PNG, JPEG, GIF, BMP: from a camera, a browser, a scanner) made into
// what the picture area shows best: a 24-bit bitmap of the area's size with the picture scaled
// down to fit (never up), its proportions kept, centred on the windows' colour. Decoding is
// stb_image's; scaling averages the source pixels each target pixel covers.

#include <cstdint>
#include <string>
#include <vector>

namespace geotest {

// The windows' colour (the button face of Windows' standard scheme), around a fitted picture
// and under a transparent one.
inline constexpr std::uint32_t PictureBackground = 0xF0F0F0;

struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xRRGGBB, rows top to bottom
};

// Decodes a PNG, JPEG, GIF (its first frame) or BMP file's bytes, transparent parts laid on
// background. False, with the decoder's reason (English), when the bytes are none of these or
// broken; pictures over 64 megapixels are refused.
bool DecodePicture(const std::string& bytes, std::uint32_t background, RgbImage& out,
                   std::string& why);

// The picture fitted into width x height as said above.
RgbImage FitPicture(const RgbImage& picture, int width, int height, std::uint32_t background);

}  // namespace geotest
