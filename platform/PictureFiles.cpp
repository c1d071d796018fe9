#include "platform/PictureFiles.h"

#include <algorithm>
#include <climits>

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 30000
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wcast-align"
#endif
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace geotest {
namespace {

constexpr long long kMaxPixels = 64'000'000;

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

bool DecodePicture(const std::string& bytes, std::uint32_t background, TBitmap& out,
                   std::string& why) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "file too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        why = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unknown format";
        return false;
    }
    if (static_cast<long long>(width) * height > kMaxPixels) {
        why = "picture too large";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        why = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "broken file";
        return false;
    }
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < out.Pixels.size(); ++i)
        out.Pixels[i] = Blend(pixels + 4 * i, background);
    stbi_image_free(pixels);
    return true;
}

TBitmap FitPicture(const TBitmap& picture, int width, int height, std::uint32_t background) {
    TBitmap out{width, height,
                std::vector<std::uint32_t>(
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    0xFF000000u | background)};
    if (picture.Width <= 0 || picture.Height <= 0) return out;
    // Scaled down by the tighter of the two ratios, never up.
    int w = picture.Width, h = picture.Height;
    if (w > width || h > height) {
        if (static_cast<long long>(w) * height > static_cast<long long>(h) * width) {
            h = std::max(1, static_cast<int>((static_cast<long long>(h) * width + w / 2) / w));
            w = width;
        } else {
            w = std::max(1, static_cast<int>((static_cast<long long>(w) * height + h / 2) / h));
            h = height;
        }
    }
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * picture.Height / h);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * picture.Height / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * picture.Width / w);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * picture.Width / w));
            unsigned long long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p =
                        picture.Pixels[static_cast<std::size_t>(sy) *
                                           static_cast<std::size_t>(picture.Width) +
                                       static_cast<std::size_t>(sx)];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            const unsigned long long n =
                static_cast<unsigned long long>(y1 - y0) * static_cast<unsigned long long>(x1 - x0);
            out.Pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(left + x)] =
                0xFF000000u |
                static_cast<std::uint32_t>(((sum[0] + n / 2) / n) << 16 |
                                           ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n));
        }
    }
    return out;
}

std::string EncodePng(const TBitmap& picture) {
    std::vector<unsigned char> rgb;
    rgb.reserve(picture.Pixels.size() * 3);
    for (const std::uint32_t p : picture.Pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, picture.Width, picture.Height, 3, rgb.data(), picture.Width * 3);
    return out;
}

}  // namespace geotest
