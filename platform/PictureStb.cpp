/*
 * Compiles stb_image and stb_image_write into this one source file and wraps them for TBitmap. On
 * the way in, DecodePicture first asks for the size, which SizeWithin checks against the limits,
 * and only then has the pixels decoded and blended onto a background. When either step fails, the
 * reason is fetched from the state stb_image keeps about its last failure, so it has to be asked
 * for before another stb_image call. On the way out, a bitmap is packed to RGB and the encoders
 * hand their bytes to a callback that gathers them in a string.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureFiles.h"
#include "platform/PictureParts.h"

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
// Has to be defined before stb_image.h is included, or the library falls back on its own limit.
#define STBI_MAX_DIMENSIONS 30000  // kMaxSide
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "platform/StbWarningsOff.h"

#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "platform/StbWarningsOn.h"

namespace geotest {
namespace picture {
namespace {

// TooWide prints kMaxSide, so the two limits must agree for the message to be true.
static_assert(kMaxSide == STBI_MAX_DIMENSIONS);

// Adding 127 before dividing by 255 rounds to nearest: black at alpha 128 over 0xF0 gives (0 + 240
// * 127 + 127) / 255 = 120. Alpha 255 keeps the colour exactly, alpha 0 gives the background, and
// the result is opaque either way.
std::uint32_t Blend(const unsigned char* rgba, std::uint32_t background) {
    const unsigned alpha = rgba[3];
    std::uint32_t out = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {
        const unsigned under = (background >> (16 - 8 * channel)) & 0xFF;
        const unsigned value = (rgba[channel] * alpha + under * (255 - alpha) + 127) / 255;
        out |= static_cast<std::uint32_t>(value) << (16 - 8 * channel);
    }
    return out;
}

}  // namespace

bool StbSize(std::string_view bytes, int& width, int& height) {
    int channels = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

bool DecodeWithStb(std::string_view bytes, std::uint32_t background, TBitmap& out) {
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes the step of 4 bytes a pixel below right whatever the file holds;
    // channels receives the file's own count.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    // out is first touched here, so a failed decode leaves it as it was.
    out = TBitmap{width, height, {}};
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < out.Pixels.size(); ++i)
        out.Pixels[i] = Blend(pixels + 4 * i, background);
    stbi_image_free(pixels);
    return true;
}

// stb_image's short reasons, as a teacher reads them.
std::string StbWhy(Format format) {
    // The pointer is null if no failure has been recorded.
    const std::string reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
    if (reason == "outofmem") return "не хватает памяти, чтобы прочитать рисунок";
    if (reason == "too large") return TooWide();
    return std::string("файл ") + FormatName(format) +
           " повреждён или в нём то, чего программа не читает (" +
           (reason.empty() ? "ошибка без описания" : reason) + "); сохраните рисунок заново";
}

}  // namespace picture

namespace {

// A picture's pixels as 8-bit RGB, and stb_image_write's output appended to a string.
std::vector<unsigned char> Rgb(const TBitmap& picture) {
    std::vector<unsigned char> rgb;
    rgb.reserve(picture.Pixels.size() * 3);
    for (const std::uint32_t p : picture.Pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    return rgb;
}

// Appends because an encoder may deliver its output in several pieces.
void AppendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string EncodePng(const TBitmap& picture) {
    std::string out;
    // The temporary from Rgb lives until the call returns; its rows have no padding, hence a
    // stride of Width * 3.
    stbi_write_png_to_func(AppendTo, &out, picture.Width, picture.Height, 3, Rgb(picture).data(),
                           picture.Width * 3);
    return out;
}

std::string EncodeJpeg(const TBitmap& picture, int quality) {
    std::string out;
    stbi_write_jpg_to_func(AppendTo, &out, picture.Width, picture.Height, 3, Rgb(picture).data(),
                           quality);
    return out;
}

}  // namespace geotest
