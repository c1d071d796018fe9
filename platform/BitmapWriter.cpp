#include "platform/BitmapWriter.h"

#include <algorithm>

namespace geotest {
namespace {

// Low byte first. Bits above 16 are dropped, so a negated height still comes out as a 16-bit
// negative number.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The bytes of a row as stored, before its padding.
std::size_t RowBytes(const BitmapPlan& plan) {
    return (static_cast<std::size_t>(std::max(plan.Width, 0)) * plan.BitsPerPixel + 7) / 8;
}

// Row y written at to, which holds RowBytes zero bytes or more.
void PutRow(const BitmapPlan& plan, int y, char* to) {
    const std::uint32_t* values = plan.Values.data() + static_cast<std::size_t>(y) * plan.Width;
    if (plan.BitsPerPixel <= 8) {
        const int bpp = plan.BitsPerPixel;
        unsigned acc = 0;
        int bits = 0;
        for (int x = 0; x < plan.Width; ++x) {
            acc = (acc << bpp) | (values[x] & ((1u << bpp) - 1));
            bits += bpp;
            if (bits == 8) {
                *to++ = static_cast<char>(acc);
                acc = 0;
                bits = 0;
            }
        }
        if (bits > 0) *to = static_cast<char>(acc << (8 - bits));
        return;
    }
    for (int x = 0; x < plan.Width; ++x) {
        *to++ = static_cast<char>(values[x] & 0xFF);
        *to++ = static_cast<char>((values[x] >> 8) & 0xFF);
        if (plan.BitsPerPixel == 16) continue;
        *to++ = static_cast<char>((values[x] >> 16) & 0xFF);
        if (plan.BitsPerPixel == 32) *to++ = static_cast<char>(values[x] >> 24);
    }
}

// Runs of equal bytes, at most 255 each, then end of line; end of bitmap at the end.
std::string Rle8Row(const BitmapPlan& plan, int y) {
    std::string out;
    const std::uint32_t* values = plan.Values.data() + static_cast<std::size_t>(y) * plan.Width;
    for (int x = 0; x < plan.Width;) {
        // Starting at 1 keeps the count from being 0, which would begin an escape code. 300 equal
        // pixels become runs of 255 and 45.
        int run = 1;
        while (x + run < plan.Width && run < 255 && values[x + run] == values[x]) ++run;
        out += static_cast<char>(run);
        out += static_cast<char>(values[x]);
        x += run;
    }
    // The explicit length is needed: as a plain C string the literal would end at its first zero
    // byte.
    out += std::string("\0\0", 2);
    return out;
}

// The pixel rows as stored: bottom-up unless TopDown, each padded to four bytes, or RLE8.
std::string PixelData(const BitmapPlan& plan) {
    if (plan.PixelBytes) return *plan.PixelBytes;
    std::string pixels;
    if (plan.Rle8) {
        for (int i = 0; i < plan.Height; ++i)
            pixels += Rle8Row(plan, plan.TopDown ? i : plan.Height - 1 - i);
        return pixels + std::string("\0\1", 2);
    }
    // Each row written in its place: a photo's picture is a quarter of a megabyte.
    const std::size_t stride = (RowBytes(plan) + 3) / 4 * 4;
    pixels.assign(stride * static_cast<std::size_t>(std::max(plan.Height, 0)), '\0');
    for (int i = 0; i < plan.Height; ++i)
        PutRow(plan, plan.TopDown ? i : plan.Height - 1 - i,
               pixels.data() + static_cast<std::size_t>(i) * stride);
    return pixels;
}

// The palette: three bytes an entry in an OS/2 1.x file, four in the others.
std::string PaletteData(const BitmapPlan& plan) {
    std::string palette;
    if (plan.BitsPerPixel > 8) return palette;
    for (const std::uint32_t c : plan.Palette) {
        if (plan.HeaderSize == 12) {
            Put16(palette, c & 0xFFFF);
            palette += static_cast<char>((c >> 16) & 0xFF);
        } else {
            Put32(palette, c & 0xFFFFFF);
        }
    }
    return palette;
}

// The information header, HeaderSize bytes; a header of 52 bytes or more holds the masks.
std::string InfoHeader(const BitmapPlan& plan, std::size_t pixelBytes) {
    // Later choices win: masks replace the RLE8 code, and an explicit Compression replaces both.
    std::uint32_t compression = plan.Rle8 ? 1 : 0;
    if (!plan.Masks.empty()) compression = plan.Masks.size() == 4 ? 6 : 3;
    if (plan.Compression) compression = *plan.Compression;
    const std::uint32_t height =
        static_cast<std::uint32_t>(plan.TopDown ? -plan.Height : plan.Height);

    std::string info;
    Put32(info, static_cast<std::uint32_t>(plan.HeaderSize));
    if (plan.HeaderSize == 12) {
        Put16(info, static_cast<std::uint32_t>(plan.Width));
        Put16(info, height);
        Put16(info, 1);
        Put16(info, static_cast<std::uint32_t>(plan.BitsPerPixel));
    } else {
        Put32(info, static_cast<std::uint32_t>(plan.Width));
        Put32(info, height);
        Put16(info, 1);
        Put16(info, static_cast<std::uint32_t>(plan.BitsPerPixel));
        Put32(info, compression);
        Put32(info, static_cast<std::uint32_t>(pixelBytes));
        Put32(info, 3780);  // 96 pixels per inch
        Put32(info, 3780);
        const std::uint32_t colours =
            plan.BitsPerPixel <= 8 ? static_cast<std::uint32_t>(plan.Palette.size()) : 0;
        Put32(info, plan.ColorsUsed.value_or(colours));
        Put32(info, 0);
        if (plan.HeaderSize >= 52) {
            for (const std::uint32_t m : plan.Masks) Put32(info, m);
        }
    }
    // Cuts as well as pads: a 16-byte header keeps just the fields up to the depth, while a
    // 124-byte one is filled up with zeros.
    info.resize(static_cast<std::size_t>(plan.HeaderSize), '\0');
    return info;
}

}  // namespace

std::string EncodeBitmap(const BitmapPlan& plan) {
    const std::string pixels = PixelData(plan);
    const std::string palette = PaletteData(plan);
    std::string masks;
    if (plan.HeaderSize < 52) {
        for (const std::uint32_t m : plan.Masks) Put32(masks, m);
    }
    const std::string info = InfoHeader(plan, pixels.size());

    // With a 40-byte header, no masks and 256 palette entries this is 14 + 40 + 1024 = 1078.
    const std::uint32_t start =
        static_cast<std::uint32_t>(14 + info.size() + masks.size() + palette.size());
    const std::uint32_t offBits = plan.OffBits.value_or(start);
    std::string out = "BM";
    // The file size uses the real start, so an OffBits override does not alter it.
    Put32(out, start + static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, offBits);
    return out + info + masks + palette + pixels;
}

}  // namespace geotest
