// Suite: the bitmap reader on fixtures made by our own writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostText.h"
#include "testing/HostTexts.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;

// A 5 x 3 picture with a different colour in every pixel.
BitmapPlan Colourful(int bpp, bool topDown = false) {
    BitmapPlan plan;
    plan.Width = 5;
    plan.Height = 3;
    plan.BitsPerPixel = bpp;
    plan.TopDown = topDown;
    for (int i = 0; i < 15; ++i) {
        // Up to 8 bits the values are palette indices, kept in range by the remainder: 1 bit gives
        // 0, 1, 0, 1, while 8 bits gives 0 to 14. Deeper pictures hold colours directly, from
        // 102030 to F1E2D0.
        if (bpp <= 8) {
            plan.Values.push_back(static_cast<std::uint32_t>(i % (1 << bpp)));
        } else {
            plan.Values.push_back(0x102030u * static_cast<std::uint32_t>(i + 1) & 0xFFFFFF);
        }
    }
    if (bpp <= 8) {
        // At most 16 colours, even at 8 bits, which is enough because the indices stop at 14.
        // Tests below count on it when they find the pixel data behind 16 * 4 palette bytes. The
        // last colour, 16 times the first, is F0E0D0 and still fits 24 bits.
        for (int i = 0; i < (1 << std::min(bpp, 4)); ++i)
            plan.Palette.push_back(0x0F0E0Du * static_cast<std::uint32_t>(i + 1));
    }
    return plan;
}

// What the reader should show at (x, y). A plan lists its rows top to bottom whichever way the
// file stores them, so there is no flip here, and top-down and bottom-up files share the same
// expectation.
std::uint32_t Expected(const BitmapPlan& plan, int x, int y) {
    const std::uint32_t v = plan.Values[static_cast<std::size_t>(y) * plan.Width + x];
    return 0xFF000000u | (plan.BitsPerPixel <= 8 ? plan.Palette[v] : v);
}

struct RoundTrip {
    // Becomes part of the test's name, so it must be unique within its list and free of spaces and
    // dashes.
    const char* name;
    BitmapPlan plan;
};

// The fixture needs a name different from the function DecodeBitmap, which its test calls.
class DecodeBitmap_ : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DecodeBitmap_, GivesBackWhatWasWritten) {
    const BitmapPlan& plan = GetParam().plan;
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(plan));
    // The sizes are asserted, not merely expected, because the loops below read the picture by the
    // plan's coordinates.
    ASSERT_EQ(bitmap.Width, plan.Width);
    ASSERT_EQ(bitmap.Height, plan.Height);
    for (int y = 0; y < plan.Height; ++y) {
        for (int x = 0; x < plan.Width; ++x) {
            EXPECT_EQ(bitmap.At(x, y), Expected(plan, x, y)) << x << "," << y;
        }
    }
}

// Works on its own copy, so it can wrap a plan inside a list of cases and leave the caller's plan
// unchanged.
BitmapPlan Rle(BitmapPlan plan) {
    plan.Rle8 = true;
    return plan;
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeBitmap_,
                         ::testing::Values(RoundTrip{"bpp1", Colourful(1)},
                                           RoundTrip{"bpp4", Colourful(4)},
                                           RoundTrip{"bpp8", Colourful(8)},
                                           RoundTrip{"bpp24", Colourful(24)},
                                           RoundTrip{"bpp32", Colourful(32)},
                                           RoundTrip{"bpp24_top_down", Colourful(24, true)},
                                           RoundTrip{"bpp8_top_down", Colourful(8, true)},
                                           RoundTrip{"rle8", Rle(Colourful(8))}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture of a few pixels given as stored, and the colours each must show (rows top to
// bottom).
struct Variant {
    const char* name;
    BitmapPlan plan;
    std::vector<std::uint32_t> shows;  // 0xRRGGBB; none: the colours it was written with
};

// Builds a plan from raw stored values. With masks the values are not colours yet, which is why
// such cases spell out what they show.
BitmapPlan Pixels(int bpp, int width, std::vector<std::uint32_t> values,
                  std::vector<std::uint32_t> masks = {}) {
    BitmapPlan plan;
    plan.BitsPerPixel = bpp;
    plan.Width = width;
    // Counted before the values are moved away on the next line. Six values at width 3 make two
    // rows; the number of values must be a multiple of the width, or the remainder is lost in the
    // division.
    plan.Height = static_cast<int>(values.size()) / width;
    plan.Values = std::move(values);
    plan.Masks = std::move(masks);
    return plan;
}

// Applies one change to a copy of a plan, so a case can state just what sets it apart, such as its
// header size.
template <typename Change>
BitmapPlan With(BitmapPlan plan, Change change) {
    change(plan);
    return plan;
}

class BitmapVariant : public ::testing::TestWithParam<Variant> {};

// The expected colours come from the case's own list, or from the plan itself when that list is
// empty. The plan is enough for indexed and 24-bit pictures, whose values lead straight to a
// colour.
TEST_P(BitmapVariant, ShowsItsColours) {
    const Variant& v = GetParam();
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(v.plan));
    ASSERT_EQ(bitmap.Width, v.plan.Width);
    ASSERT_EQ(bitmap.Height, v.plan.Height);
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::uint32_t want =
                v.shows.empty()
                    ? Expected(v.plan, x, y)
                    : 0xFF000000u | v.shows[static_cast<std::size_t>(y) * bitmap.Width + x];
            EXPECT_EQ(bitmap.At(x, y), want) << x << "," << y;
        }
    }
}

// Masks are listed red, green, blue. Here green has six bits and the others five, so 0x0020 is one
// step of 63, which rounds to 4, and 0x7800 is 15 steps of 31 in red, which rounds to 123, or 7B.
const std::vector<std::uint32_t> k565 = {0xF800, 0x07E0, 0x001F};
// Red lies in the lowest byte, so a stored 0000FF shows as FF0000. A reader that ignored the masks
// would swap red and blue.
const std::vector<std::uint32_t> kBgr32 = {0x0000FF, 0x00FF00, 0xFF0000};
// Two bits of red on top, ten of green, ten of blue at the bottom.
const std::vector<std::uint32_t> kOdd32 = {0xC0000000, 0x3FF00000, 0x000003FF};

// The cases cover how colours are read from their bits and where the header, masks and palette
// end. Where OffBits is 14 or 20 the given offset lies inside the header, and the reader must find
// the pixels from the sizes of the parts before them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BitmapVariant,
    ::testing::Values(
        // 16 bits without masks are 5-5-5; the top bit means nothing.
        Variant{"bpp16_no_masks_is_555",
                Pixels(16, 3, {0x7C00, 0x03E0, 0x001F, 0xFFFF, 0x8000, 0x0421}),
                {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x080808}},
        Variant{"bpp16_masks_565",
                Pixels(16, 3, {0xF800, 0x07E0, 0x001F, 0x0020, 0x7800, 0}, k565),
                {0xFF0000, 0x00FF00, 0x0000FF, 0x000400, 0x7B0000, 0x000000}},
        Variant{"bpp16_masks_565_top_down",
                With(Pixels(16, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF}, k565),
                     [](BitmapPlan& p) { p.TopDown = true; }),
                {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        // 32 bits without masks: the top byte is not alpha, the picture is opaque.
        Variant{"bpp32_no_masks_ignores_the_top_byte",
                Pixels(32, 2, {0xAA112233, 0xFF445566}),
                {0x112233, 0x445566}},
        Variant{"bpp32_masks_blue_green_red",
                Pixels(32, 2, {0x0000FF, 0x00FF00}, kBgr32),
                {0xFF0000, 0x00FF00}},
        // Each channel scaled so that its mask's full value is 255, rounding to nearest.
        Variant{"bpp32_masks_of_2_and_10_bits",
                Pixels(32, 3, {0x40000000, 0xFFFFFFFF, 0x3FF00200}, kOdd32),
                {0x550000, 0xFFFFFF, 0x00FF80}},
        Variant{"bpp32_masks_top_down",
                With(Pixels(32, 1, {0x0000FF, 0xFF0000}, kBgr32),
                     [](BitmapPlan& p) { p.TopDown = true; }),
                {0xFF0000, 0x0000FF}},
        // Masks after a 40-byte header: three for bit fields, four for alpha bit fields; a file
        // whose offset points too early has its pixels right after them.
        Variant{"masks_after_the_header_offset_too_early",
                With(Pixels(32, 2, {0x0000FF, 0xFF0000}, kBgr32),
                     [](BitmapPlan& p) { p.OffBits = 14; }),
                {0xFF0000, 0x0000FF}},
        Variant{"alpha_masks_after_the_header_offset_too_early",
                With(Pixels(32, 2, {0x800000FF, 0x00FF0000},
                            {0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000}),
                     [](BitmapPlan& p) { p.OffBits = 14; }),
                {0xFF0000, 0x0000FF}},
        Variant{
            "masks_in_a_52_byte_header",
            With(Pixels(16, 2, {0xF800, 0x001F}, k565), [](BitmapPlan& p) { p.HeaderSize = 52; }),
            {0xFF0000, 0x0000FF}},
        Variant{"masks_in_a_56_byte_header",
                With(Pixels(32, 2, {0x0000FF, 0xFF0000}, {0x0000FF, 0x00FF00, 0xFF0000, 0}),
                     [](BitmapPlan& p) { p.HeaderSize = 56; }),
                {0xFF0000, 0x0000FF}},
        Variant{
            "masks_in_a_108_byte_header",
            With(Pixels(16, 2, {0xF800, 0x07E0}, k565), [](BitmapPlan& p) { p.HeaderSize = 108; }),
            {0xFF0000, 0x00FF00}},
        Variant{"masks_in_a_124_byte_header",
                With(Pixels(32, 2, {0x0000FF, 0x00FF00}, kBgr32),
                     [](BitmapPlan& p) { p.HeaderSize = 124; }),
                {0xFF0000, 0x00FF00}},
        Variant{"bpp2", Colourful(2), {}},
        Variant{"bpp4_in_a_124_byte_header",
                With(Colourful(4), [](BitmapPlan& p) { p.HeaderSize = 124; }),
                {}},
        Variant{"bpp8_in_a_64_byte_header",
                With(Colourful(8), [](BitmapPlan& p) { p.HeaderSize = 64; }),
                {}},
        Variant{"bpp24_in_a_16_byte_header",
                With(Colourful(24), [](BitmapPlan& p) { p.HeaderSize = 16; }),
                {}},
        // OS/2 1.x: 16-bit sizes, palette entries of three bytes.
        Variant{"bpp8_in_a_12_byte_header",
                With(Colourful(8), [](BitmapPlan& p) { p.HeaderSize = 12; }),
                {}},
        Variant{"bpp24_in_a_12_byte_header",
                With(Colourful(24), [](BitmapPlan& p) { p.HeaderSize = 12; }),
                {}},
        // A colour count of 0 means the full palette; one past what the depth allows is cut to it.
        Variant{"colour_count_0_means_all",
                With(Colourful(2), [](BitmapPlan& p) { p.ColorsUsed = 0; }),
                {}},
        Variant{"colour_count_past_the_depth",
                With(Colourful(1), [](BitmapPlan& p) { p.ColorsUsed = 256; }),
                {}},
        Variant{"offset_inside_the_palette",
                With(Colourful(8), [](BitmapPlan& p) { p.OffBits = 20; }),
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Returns the failure's message, or "decoded" if there was none. That word is no case's expected
// message, so a file wrongly accepted shows up in the comparison.
std::string Failing(const std::string& bytes) {
    try {
        DecodeBitmap(bytes);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "decoded";
}

// Overwrites bytes in place, so the length and the other offsets stay as they were. Numbers are
// little-endian, and callers give the string's length explicitly because a plain literal would end
// at its first zero byte. The cases use offset 14 for the header size, 18 and 22 for width and
// height, 26 for planes, 28 for depth and 30 for compression.
std::string Patched(std::string bytes, std::size_t offset, std::string_view with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}

// A file's bytes and the exact message it must fail with.
struct FailCase {
    const char* name;
    std::string bytes;
    std::string message;
};

class BitmapFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(BitmapFailure, HasTheClassLibrarysMessage) {
    EXPECT_EQ(Failing(GetParam().bytes), GetParam().message);
}

// Whole files that the cases cut or patch, so that a case differs from a readable file in one
// respect. With a 40-byte header the palette starts at byte 54, as do the pixels of the 24-bit
// file.
const std::string kGood8 = EncodeBitmap(Colourful(8));
const std::string kGood24 = EncodeBitmap(Colourful(24));

// The cuts are chosen by the layout: 13 bytes is one short of the file header, 30 ends inside the
// 40-byte header, and 14 + 40 + 10 ends in the third palette entry. Cutting the masks after 8
// bytes leaves two of three. Files that end too soon give a read error, while contradictory fields
// give an invalid image. The "huge" case has sides of 65536, so 2^32 pixels, and must give the
// host's out-of-memory error.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapFailure,
    ::testing::Values(
        FailCase{"thirteen_bytes", kGood24.substr(0, 13), "Stream read error"},
        FailCase{"header_cut_short", kGood24.substr(0, 30), "Stream read error"},
        FailCase{"palette_cut_short", kGood8.substr(0, 14 + 40 + 10), "Stream read error"},
        FailCase{"signature_BA", Patched(kGood24, 0, "BA"), "Bitmap image is not valid"},
        FailCase{"text_file", std::string("Hello, this is not a picture"),
                 "Bitmap image is not valid"},
        FailCase{"planes_2", Patched(kGood24, 26, std::string("\2\0", 2)),
                 "Bitmap image is not valid"},
        FailCase{"header_size_66", Patched(kGood24, 14, std::string("\x42\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"depth_3", Patched(kGood24, 28, std::string("\3\0", 2)),
                 "Bitmap image is not valid"},
        FailCase{"jpeg_inside", Patched(kGood24, 30, std::string("\4\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"png_inside", Patched(kGood24, 30, std::string("\5\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"rle8_with_24_bits", Patched(kGood24, 30, std::string("\1\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"zero_width", Patched(kGood24, 18, std::string("\0\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"planes_0", Patched(kGood24, 26, std::string("\0\0", 2)),
                 "Bitmap image is not valid"},
        FailCase{"header_size_20", Patched(kGood24, 14, std::string("\x14\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"depth_0", Patched(kGood24, 28, std::string("\0\0", 2)),
                 "Bitmap image is not valid"},
        FailCase{"depth_48", Patched(kGood24, 28, std::string("\x30\0", 2)),
                 "Bitmap image is not valid"},
        FailCase{"negative_width", Patched(kGood24, 18, std::string("\xFB\xFF\xFF\xFF", 4)),
                 "Bitmap image is not valid"},
        FailCase{"zero_height", Patched(kGood24, 22, std::string("\0\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"rle4_with_8_bits", Patched(kGood8, 30, std::string("\2\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"rle8_with_4_bits",
                 EncodeBitmap(With(Colourful(4), [](BitmapPlan& p) { p.Compression = 1; })),
                 "Bitmap image is not valid"},
        FailCase{"rle8_top_down",
                 EncodeBitmap(With(Rle(Colourful(8)), [](BitmapPlan& p) { p.TopDown = true; })),
                 "Bitmap image is not valid"},
        FailCase{"rle4_top_down",
                 EncodeBitmap(With(Colourful(4, true), [](BitmapPlan& p) { p.Compression = 2; })),
                 "Bitmap image is not valid"},
        FailCase{"bit_fields_with_24_bits", Patched(kGood24, 30, std::string("\3\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"bit_fields_with_8_bits", Patched(kGood8, 30, std::string("\3\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"alpha_bit_fields_with_24_bits", Patched(kGood24, 30, std::string("\6\0\0\0", 4)),
                 "Bitmap image is not valid"},
        FailCase{"compression_7", Patched(kGood24, 30, std::string("\7\0\0\0", 4)),
                 "Bitmap image is not valid"},
        // OS/2 2.x means Huffman and RLE24 by 3 and 4.
        FailCase{"os2_huffman",
                 EncodeBitmap(With(Pixels(16, 1, {0}, {0x7C00, 0x3E0, 0x1F}),
                                   [](BitmapPlan& p) { p.HeaderSize = 64; })),
                 "Bitmap image is not valid"},
        FailCase{"os2_rle24",
                 EncodeBitmap(With(Colourful(24),
                                   [](BitmapPlan& p) {
                                       p.HeaderSize = 64;
                                       p.Compression = 4;
                                   })),
                 "Bitmap image is not valid"},
        FailCase{"masks_cut_short",
                 EncodeBitmap(Pixels(32, 1, {0x0000FF}, kBgr32)).substr(0, 14 + 40 + 8),
                 "Stream read error"},
        FailCase{"os2_palette_cut_short",
                 EncodeBitmap(With(Colourful(8), [](BitmapPlan& p) { p.HeaderSize = 12; }))
                     .substr(0, 14 + 12 + 3 * 16 - 1),
                 "Stream read error"},
        FailCase{"huge", Patched(kGood24, 18, std::string("\0\0\1\0\0\0\1\0", 8)),
                 "System Error.  Code: " + std::to_string(HostOutOfMemoryError()) + ".\n" +
                     HostErrorText(HostOutOfMemoryError())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeBitmapClipped, TheLargestPictureIsTakenAndOneRowMoreRefused) {
    // 8192 x 8192 is exactly MaxBitmapPixels.
    static_assert(MaxBitmapPixels == 8192u * 8192u);
    // 8192 x 8192 is 67108864 pixels and just allowed; one more row makes 67117056 and is refused.
    for (const int height : {8192, 8193}) {
        // Only the header claims the great size; the pixel data is still that of the 5 x 3
        // picture. Clipping to 2 x 2 keeps the returned picture small, and the missing rows are no
        // failure.
        const std::string bytes = Patched(
            Patched(kGood24, 18, std::string("\0\x20\0\0", 4)), 22,
            std::string({static_cast<char>(height & 0xFF), static_cast<char>(height >> 8), 0, 0}));
        MemorySource source(bytes);
        TBitmapInfo info;
        if (height == 8192) {
            // The info reports the size the file states, while the returned picture has the
            // clipped one.
            const TBitmap part = DecodeBitmapClipped(source, 2, 2, &info);
            EXPECT_EQ(info.Width, 8192);
            EXPECT_EQ(info.Height, 8192);
            EXPECT_EQ(part.Width, 2);
        } else {
            EXPECT_THROW(DecodeBitmapClipped(source, 2, 2, &info), Failure);
        }
    }
}

// A 4 x 3 RLE8 picture drawn by hand, bottom row first, with every escape: a run, a delta, an
// end of line, an absolute run with its pad, and the end of the picture.
std::string RleEscapes(bool withEnd) {
    // Only the palette and the height of 3 are wanted from this plan: the width is replaced, and
    // the hand-written bytes stand in for its pixel data.
    BitmapPlan plan = Rle(Colourful(8));
    plan.Width = 4;
    // The length of 16 is given because the data holds zero bytes: 2 for the run, 4 for the delta,
    // 2 for the second run, 2 for the end of line and 6 for the absolute run with its pad. Whoever
    // edits the bytes must count them again.
    plan.PixelBytes = std::string(
        "\x01\x01"                   // bottom row: one of colour 1
        "\x00\x02\x02\x01"           // delta: two right, one up, to (3, middle row)
        "\x01\x02"                   // one of colour 2
        "\x00\x00"                   // end of line: top row
        "\x00\x03\x03\x01\x02\x00",  // absolute 3, 1, 2 and a pad
        16);
    if (withEnd) *plan.PixelBytes += std::string("\x00\x01", 2);
    return EncodeBitmap(plan);
}

TEST(DecodeBitmap, RleEscapesPlaceTheirPixels) {
    const BitmapPlan plan = Colourful(8);
    // Turns a cell of the table below into a colour; -1 marks a pixel the stream skips, which must
    // be opaque black.
    const auto colour = [&](int i) { return i < 0 ? 0xFF000000u : 0xFF000000u | plan.Palette[i]; };
    // Rows from the top. The run leaves the position at x = 1 in the bottom row, the delta moves
    // it to x = 3 in the middle row, and after the end of line the absolute run fills the first
    // three pixels of the top row.
    const int shows[3][4] = {{3, 1, 2, -1}, {-1, -1, -1, 2}, {1, -1, -1, -1}};
    for (const bool withEnd : {true, false}) {
        const std::string bytes = RleEscapes(withEnd);
        MemorySource source(bytes);
        TBitmapInfo info;
        // The limits of 10 x 10 exceed the picture, which must come back at its own 4 x 3 and not
        // be padded.
        const TBitmap bitmap = DecodeBitmapClipped(source, 10, 10, &info);
        ASSERT_EQ(bitmap.Width, 4);
        ASSERT_EQ(bitmap.Height, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(bitmap.At(x, y), colour(shows[y][x])) << x << "," << y;
        }
        // Without its end the stream stops in the top row: two rows were given in full.
        EXPECT_EQ(info.RowsGiven, withEnd ? 3 : 2);
    }
}

TEST(DecodeBitmap, Rle4RunsAlternateTheirTwoColours) {
    BitmapPlan plan = Colourful(4);
    plan.Width = 5;
    plan.Height = 1;
    plan.Compression = 2;
    // A run of five with the byte 12: the high half gives colour 1 and the low half colour 2, in
    // turn, so the row reads 1, 2, 1, 2, 1. The last two bytes end the picture.
    plan.PixelBytes = std::string("\x05\x12\x00\x01", 4);
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(plan));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(bitmap.At(x, 0), 0xFF000000u | plan.Palette[x % 2 == 0 ? 1 : 2]) << x;
}

TEST(DecodeBitmap, ZeroBytesGiveAnEmptyPicture) {
    // No bytes at all is an empty picture and not an error, unlike the thirteen bytes above, which
    // are a header cut short.
    const TBitmap bitmap = DecodeBitmap(std::string());
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(bitmap.Height, 0);
    EXPECT_TRUE(bitmap.Pixels.empty());
}

TEST(DecodeBitmap, PixelDataEndingEarlyLeavesTheRestBlack) {
    // Five pixels of 3 bytes take 15 bytes, and a row is padded to 16. The cut below therefore
    // keeps 54 header bytes, one whole row and the first 3 bytes of the next.
    const BitmapPlan plan = Colourful(24);
    // Rows are stored bottom-up: keep the bottom row and one pixel of the middle one.
    const std::string bytes = kGood24.substr(0, 54 + 16 + 3);
    const TBitmap bitmap = DecodeBitmap(bytes);
    ASSERT_EQ(bitmap.Width, 5);
    // The bottom row, y = 2, is stored first and is complete. In the middle row the first pixel is
    // there and the second is black, and nothing of the top row was stored.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.At(x, 2), Expected(plan, x, 2));
    EXPECT_EQ(bitmap.At(0, 1), Expected(plan, 0, 1));
    EXPECT_EQ(bitmap.At(1, 1), 0xFF000000u);
    EXPECT_EQ(bitmap.At(0, 0), 0xFF000000u);
}

TEST(DecodeBitmap, RleRunningPastItsRowsStaysInside) {
    std::string bytes = EncodeBitmap(Rle(Colourful(8)));
    // Replace the data with runs far wider than the picture, deltas past the top and no end.
    bytes.resize(14 + 40 + 16 * 4);
    // A run of 255 in a row of 5, a second one, a delta of 255 both ways, another run, then an
    // absolute run of five with its pad. The decoder has to drop whatever falls outside the
    // picture and must not write past its buffer.
    bytes +=
        std::string("\xFF\x01\xFF\x02\x00\x02\xFF\xFF\xFF\x03\x00\x05\x01\x02\x03\x04\x05\x00", 18);
    const TBitmap bitmap = DecodeBitmap(bytes);
    EXPECT_EQ(bitmap.Width, 5);
    // The first run starts in the bottom left corner, so this pixel has its colour whatever
    // becomes of the rest.
    EXPECT_EQ(bitmap.At(0, 2), 0xFF000000u | Colourful(8).Palette[1]);
}

TEST(DecodeBitmap, Rle4AbsoluteRunsOfOddLengthWithAndWithoutTheirPadding) {
    // Colourful(4) compressed by hand, bottom row first. An absolute run of n pixels holds
    // (n + 1) / 2 bytes, padded to an even count: 3 pixels take 2 bytes and no pad, 5 take 3
    // and a pad, 4 take 2.
    const BitmapPlan plan = Colourful(4);
    // Starts from the uncompressed file and keeps its headers and its 16 palette entries of 4
    // bytes; the compression field is then changed and the compressed rows are added behind them.
    std::string bytes = EncodeBitmap(plan);
    bytes.resize(14 + 40 + 16 * 4);
    bytes[30] = 2;  // BI_RLE4
    // The bottom row is 10 to 14, so its pixels are the halves A, B, C of the absolute run and D,
    // E of the run. The zero half after C only fills its byte and must not be drawn. In the same
    // way 5 to 9 take three bytes and a pad. A reader that misses a pad or skips one too many
    // would take the following codes out of step.
    bytes += std::string(
        "\x00\x03\xAB\xC0"
        "\x02\xDE"
        "\x00\x00"  // 10 11 12 | 13 14
        "\x00\x05\x56\x78\x90\x00"
        "\x00\x00"  // 5 6 7 8 9, pad
        "\x01\x00"
        "\x00\x04\x12\x34"
        "\x00\x00"  // 0 | 1 2 3 4
        "\x00\x01",
        26);
    const TBitmap bitmap = DecodeBitmap(bytes);
    ASSERT_EQ(bitmap.Width, 5);
    ASSERT_EQ(bitmap.Height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(bitmap.At(x, y), Expected(plan, x, y)) << x << "," << y;
    }
}

TEST(DecodeBitmap, IndicesPastThePaletteAreBlack) {
    BitmapPlan plan = Colourful(8);
    // Two colours are left while the pixels still use indices up to 14. Index 1 keeps its colour,
    // and index 2 is the first without one.
    plan.Palette.resize(2);
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(plan));
    EXPECT_EQ(bitmap.At(1, 0), 0xFF000000u | plan.Palette[1]);
    EXPECT_EQ(bitmap.At(2, 0), 0xFF000000u);
}

TEST(DecodeBitmapClipped, KeepsOnlyTheTopLeftPart) {
    // Both row orders are tried because the top rows lie at the end of a bottom-up file and at the
    // start of a top-down one. Keeping the first two rows read would be right for only one of
    // them.
    for (const bool topDown : {false, true}) {
        const BitmapPlan plan = Colourful(24, topDown);
        const std::string bytes = EncodeBitmap(plan);
        MemorySource source(bytes);
        TBitmapInfo info;
        const TBitmap part = DecodeBitmapClipped(source, 2, 2, &info);
        EXPECT_EQ(info.Width, 5);
        EXPECT_EQ(info.Height, 3);
        ASSERT_EQ(part.Width, 2);
        ASSERT_EQ(part.Height, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) EXPECT_EQ(part.At(x, y), Expected(plan, x, y));
        }
    }
}

TEST(LoadBitmapFile, CannotOpenNamesThePath) {
    testing::TempDir dir;
    // The folder is there and only the picture is missing, so the host's error is that of a
    // missing file and not of a missing folder. The path is asked for relative and with a
    // backslash, but the message must show the full host path.
    dir.MakeDir("Pic");
    try {
        LoadBitmapFile("Pic\\Pic 1.Bmp", 320, 240);
        FAIL() << "loaded a missing picture";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot open file \"" +
                                                   dir.HostPathOf("Pic/Pic 1.Bmp") + "\". " +
                                                   testing::NoSuchFileText());
    }
}

// A data set in a folder named in Russian: the error box names the path in Windows-1251,
// letter for letter.
TEST(LoadBitmapFile, CannotOpenNamesACyrillicPathInWindows1251) {
    testing::TempDir dir;
    dir.MakeDir("Класс 9 «Б»/Pic");
    // The relative path is resolved against the current folder, so entering the Russian folder
    // brings its name into the message.
    std::filesystem::current_path(dir.Path() / std::filesystem::path(u8"Класс 9 «Б»"));
    try {
        LoadBitmapFile("Pic\\Pic 1.Bmp", 320, 240);
        FAIL() << "loaded a missing picture";
    } catch (const Failure& failure) {
        // The shown text is Windows-1251 and the expected literals are UTF-8, so both sides are
        // compared as UTF-8. The report rule adds the final full stop, which is why the expected
        // text has one that the test above does not.
        const std::string shown = Cp1251ToUtf8(ErrorReportText(failure.what()));
        EXPECT_EQ(shown, "Cannot open file \"" + dir.HostPathOf("Класс 9 «Б»/Pic/Pic 1.Bmp") +
                             "\". " + Cp1251ToUtf8(testing::NoSuchFileText()) + ".");
    }
    // Leaves the subfolder before dir goes out of scope, since Windows does not let a process
    // remove its own current folder.
    std::filesystem::current_path(dir.Path());
}

TEST(LoadBitmapFile, ContentDecidesNotTheName) {
    testing::TempDir dir;
    // Written as "pic 1.BMP" and asked for as "Pic 1.Bmp", so the file must be found without
    // regard to case on either kind of host. The second file has a fitting extension but the wrong
    // content, and is refused.
    dir.Write("Pic/pic 1.BMP", kGood24);
    dir.Write("Pic/Pic 2.bmp", "GIF89a, not a bitmap");
    EXPECT_EQ(LoadBitmapFile("Pic\\Pic 1.Bmp", 320, 240).Width, 5);
    EXPECT_THROW(LoadBitmapFile("Pic\\Pic 2.bmp", 320, 240), Failure);
}

// A check inspects a picture instead of loading it: the same size, rows given and failure, for
// whole files, files cut short (rows and RLE streams) and broken ones.
TEST(InspectBitmapFile, TellsWhatLoadingWould) {
    const std::string rle = EncodeBitmap(Rle(Colourful(8)));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bottom_up", kGood24},
        {"top_down", EncodeBitmap(Colourful(24, true))},
        {"rows_cut_short", kGood24.substr(0, 54 + 16 + 3)},
        {"rle", rle},
        {"rle_cut_short", rle.substr(0, rle.size() - 12)},
        {"empty", ""},
        {"not_a_bitmap", "GIF89a, not a bitmap"},
        {"header_cut_short", kGood24.substr(0, 30)},
        {"huge", Patched(kGood24, 18, std::string("\0\0\1\0\0\0\1\0", 8))},
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("Pic/Pic 1.Bmp", c.bytes);
        // Both start empty and stay so when nothing is thrown, so comparing them later also
        // catches a file that one way accepts and the other refuses.
        std::string loadFailure, inspectFailure;
        TBitmapInfo loaded, inspected;
        try {
            // The limits of 3 x 2 are smaller than the 5 x 3 picture, so the two ways must also
            // agree on a clipped load. Sizes and rows given are compared after failures too.
            LoadBitmapFile("Pic\\Pic 1.Bmp", 3, 2, &loaded);
        } catch (const Failure& failure) {
            loadFailure = failure.what();
        }
        try {
            // Lives only inside this block, so it is gone before the next case writes the same
            // path.
            ReadOnlyFile file;
            FileError error;
            ASSERT_TRUE(file.OpenFormed("Pic\\Pic 1.Bmp", error));
            inspected = InspectBitmapFile(file, 3, 2);
        } catch (const Failure& failure) {
            inspectFailure = failure.what();
        }
        EXPECT_EQ(inspectFailure, loadFailure);
        EXPECT_EQ(inspected.Width, loaded.Width);
        EXPECT_EQ(inspected.Height, loaded.Height);
        EXPECT_EQ(inspected.RowsGiven, loaded.RowsGiven);
    }
    // What the cases above rest on: some load whole, some are cut short, some fail.
    dir.Write("Pic/Pic 1.Bmp", rle.substr(0, rle.size() - 12));
    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 1.Bmp", error));
    const TBitmapInfo cut = InspectBitmapFile(file, 3, 2);
    // The height is the whole picture's 3, not the limit of 2, and rows given falls between none
    // and all of them. This proves that the cut case above really is a partial picture.
    EXPECT_EQ(cut.Height, 3);
    EXPECT_GT(cut.RowsGiven, 0);
    EXPECT_LT(cut.RowsGiven, 3);
    file.Close();  // Windows lets no one write a file open for reading
    dir.Write("Pic/Pic 1.Bmp", "GIF89a, not a bitmap");
    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 1.Bmp", error));
    EXPECT_THROW(InspectBitmapFile(file, 3, 2), Failure);
}

}  // namespace
}  // namespace geotest
