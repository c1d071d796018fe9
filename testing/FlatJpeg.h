#pragma once
// A flat baseline JPEG of any size in a few bytes a block, for tests that need a large photo
// without encoding one: Huffman tables of one one-bit code each (DC difference 0, end of block),
// so every 8 x 8 block of every component is two zero bits. One component is grey; four, with
// Adobe's marker, CMYK as print shops and Photoshop save it. tail: bytes after the data, before
// the end marker (a camera's leftovers).

#include <cstddef>
#include <string>

namespace geotest::testing {

inline std::string FlatJpeg(int width, int height, bool cmyk = false,
                            const std::string& tail = "") {
    const auto u16 = [](int v) {
        return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    const int components = cmyk ? 4 : 1;
    std::string jpeg = "\xFF\xD8";
    if (cmyk) jpeg += "\xFF\xEE" + u16(14) + std::string("Adobe\x00\x64\x00\x00\x00\x00\x00", 12);
    jpeg += "\xFF\xDB" + u16(67) + '\0' + std::string(64, '\1');
    jpeg += "\xFF\xC0" + u16(8 + 3 * components) + '\x08' + u16(height) + u16(width) +
            static_cast<char>(components);
    for (int id = 1; id <= components; ++id)
        jpeg += std::string{static_cast<char>(id), '\x11', '\0'};
    for (const char table : {'\x00', '\x10'})
        jpeg += "\xFF\xC4" + u16(20) + table + '\1' + std::string(15, '\0') + '\0';
    jpeg += "\xFF\xDA" + u16(6 + 2 * components) + static_cast<char>(components);
    for (int id = 1; id <= components; ++id) jpeg += std::string{static_cast<char>(id), '\0'};
    jpeg += std::string("\x00\x3F\x00", 3);
    const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) *
                               static_cast<std::size_t>((height + 7) / 8) *
                               static_cast<std::size_t>(components);
    jpeg += std::string((2 * blocks + 7) / 8, '\0');
    return jpeg + tail + "\xFF\xD9";
}

}  // namespace geotest::testing
