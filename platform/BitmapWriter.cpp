#include "platform/BitmapWriter.h"

#include <algorithm>

namespace geotest {
namespace {

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string Row(const BitmapSpec& spec, int y) {
    std::string row;
    const std::uint32_t* values = spec.Values.data() + static_cast<std::size_t>(y) * spec.Width;
    if (spec.BitsPerPixel <= 8) {
        const int bpp = spec.BitsPerPixel;
        unsigned acc = 0;
        int bits = 0;
        for (int x = 0; x < spec.Width; ++x) {
            acc = (acc << bpp) | (values[x] & ((1u << bpp) - 1));
            bits += bpp;
            if (bits == 8) {
                row += static_cast<char>(acc);
                acc = 0;
                bits = 0;
            }
        }
        if (bits > 0) row += static_cast<char>(acc << (8 - bits));
    } else {
        for (int x = 0; x < spec.Width; ++x) {
            row += static_cast<char>(values[x] & 0xFF);
            row += static_cast<char>((values[x] >> 8) & 0xFF);
            row += static_cast<char>((values[x] >> 16) & 0xFF);
            if (spec.BitsPerPixel == 32) row += '\0';
        }
    }
    return row;
}

// Runs of equal bytes, at most 255 each, then end of line; end of bitmap at the end.
std::string Rle8Row(const BitmapSpec& spec, int y) {
    std::string out;
    const std::uint32_t* values = spec.Values.data() + static_cast<std::size_t>(y) * spec.Width;
    for (int x = 0; x < spec.Width;) {
        int run = 1;
        while (x + run < spec.Width && run < 255 && values[x + run] == values[x]) ++run;
        out += static_cast<char>(run);
        out += static_cast<char>(values[x]);
        x += run;
    }
    out += std::string("\0\0", 2);
    return out;
}

}  // namespace

std::string EncodeBitmap(const BitmapSpec& spec) {
    std::string pixels;
    for (int i = 0; i < spec.Height; ++i) {
        const int y = spec.TopDown ? i : spec.Height - 1 - i;
        if (spec.Rle8) {
            pixels += Rle8Row(spec, y);
            continue;
        }
        std::string row = Row(spec, y);
        row.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += row;
    }
    if (spec.Rle8) pixels += std::string("\0\1", 2);

    const std::uint32_t paletteBytes = spec.BitsPerPixel <= 8 ? static_cast<std::uint32_t>(spec.Palette.size()) * 4 : 0;
    const std::uint32_t offBits = 14 + 40 + paletteBytes;
    std::string out = "BM";
    Put32(out, offBits + static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(spec.Width));
    Put32(out, static_cast<std::uint32_t>(spec.TopDown ? -spec.Height : spec.Height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(spec.BitsPerPixel));
    Put32(out, spec.Rle8 ? 1 : 0);
    Put32(out, static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 3780);  // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, spec.BitsPerPixel <= 8 ? static_cast<std::uint32_t>(spec.Palette.size()) : 0);
    Put32(out, 0);
    if (spec.BitsPerPixel <= 8) {
        for (const std::uint32_t c : spec.Palette) Put32(out, c & 0xFFFFFF);
    }
    return out + pixels;
}

}  // namespace geotest
