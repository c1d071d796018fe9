#pragma once
// Pictures the picture tests are made of: the data folder, a pixel's colour, photo-like images
// and the EXIF orientation written into a JPEG or a PNG.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/PictureFiles.h"
#include "testing/SourceFolder.h"

namespace geotest::testing {

inline const std::string kPictureData = std::string(SourceFolder()) + "/platform/tests/data/";

// A pixel's colour, 0xRRGGBB.
inline std::uint32_t At(const TBitmap& image, int x, int y) {
    return image.At(x, y) & 0xFFFFFF;
}

// Colours through JPEG's compression: each channel near the expected.
inline bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -12 || d > 12) return false;
    }
    return true;
}

// Big-endian 32 bits.
inline std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// TIFF-structured EXIF data whose first directory holds a date tag, then the orientation tag;
// Motorola byte order (big-endian, "MM") or Intel's ("II", which many phones write).
inline std::string ExifOrientation(int orientation, bool intel = false) {
    const auto u16 = [&](unsigned v) {
        const std::string be{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        return intel ? std::string{be[1], be[0]} : be;
    };
    const auto u32 = [&](std::uint32_t v) {
        return intel ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF);
    };
    // An entry: tag, type, count, a value that fits in four bytes (a SHORT left-aligned).
    const auto shortEntry = [&](unsigned tag, unsigned value) {
        return u16(tag) + u16(3) + u32(1) + u16(value) + u16(0);
    };
    return std::string(intel ? "II*\0" : "MM\0*", 4) + u32(8) + u16(2) + shortEntry(0x0128, 2) +
           shortEntry(0x0112, static_cast<unsigned>(orientation)) + u32(0);
}

// A JPEG with an Exif segment right after its start marker.
inline std::string JpegWithOrientation(const std::string& jpeg, int orientation,
                                       bool intel = false) {
    const std::string exif = std::string("Exif\0\0", 6) + ExifOrientation(orientation, intel);
    const std::size_t length = exif.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + exif + jpeg.substr(2);
}

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG with an eXIf chunk after its header chunk.
inline std::string PngWithOrientation(const std::string& png, int orientation, bool intel = false) {
    const std::string data = ExifOrientation(orientation, intel);
    const std::string chunk = "eXIf" + data;
    return png.substr(0, 33) + Be32(static_cast<std::uint32_t>(data.size())) + chunk +
           Be32(Crc32(chunk)) + png.substr(33);
}

// A photo-like picture: soft gradients, sharp-edged shapes and fine grain.
inline TBitmap Photo(int width, int height) {
    TBitmap photo{width, height, {}};
    photo.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) % 17) - 8;
            const bool disc =
                (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) <
                (height / 4) * (height / 4);
            const bool bar = x % (width / 5) < width / 40;
            int r = 40 + 180 * x / width, g = 60 + 150 * y / height, b = 200 - 120 * x / width;
            if (disc) r = 230, g = 200, b = 40;
            if (bar) r = 20, g = 30, b = 90;
            const auto clamp = [&](int v) {
                return static_cast<std::uint32_t>(std::clamp(v + grain, 0, 255));
            };
            photo.Pixels.push_back(0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b));
        }
    }
    return photo;
}

}  // namespace geotest::testing
