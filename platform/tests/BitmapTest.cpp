// Suite: the bitmap reader on fixtures made by our own writer.
#include <gtest/gtest.h>

#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"
#include "platform/Failure.h"
#include "platform/FileErrors.h"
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
        if (bpp <= 8) {
            plan.Values.push_back(static_cast<std::uint32_t>(i % (1 << bpp)));
        } else {
            plan.Values.push_back(0x102030u * static_cast<std::uint32_t>(i + 1) & 0xFFFFFF);
        }
    }
    if (bpp <= 8) {
        for (int i = 0; i < (1 << std::min(bpp, 4)); ++i)
            plan.Palette.push_back(0x0F0E0Du * static_cast<std::uint32_t>(i + 1));
    }
    return plan;
}

std::uint32_t Expected(const BitmapPlan& plan, int x, int y) {
    const std::uint32_t v = plan.Values[static_cast<std::size_t>(y) * plan.Width + x];
    return 0xFF000000u | (plan.BitsPerPixel <= 8 ? plan.Palette[v] : v);
}

struct RoundTrip {
    const char* name;
    BitmapPlan plan;
};

class DecodeBitmap_ : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DecodeBitmap_, GivesBackWhatWasWritten) {
    const BitmapPlan& plan = GetParam().plan;
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(plan));
    ASSERT_EQ(bitmap.Width, plan.Width);
    ASSERT_EQ(bitmap.Height, plan.Height);
    for (int y = 0; y < plan.Height; ++y) {
        for (int x = 0; x < plan.Width; ++x) {
            EXPECT_EQ(bitmap.At(x, y), Expected(plan, x, y)) << x << "," << y;
        }
    }
}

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

std::string Failing(const std::string& bytes) {
    try {
        DecodeBitmap(bytes);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "decoded";
}

std::string Patched(std::string bytes, std::size_t offset, std::string_view with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}

struct FailCase {
    const char* name;
    std::string bytes;
    std::string message;
};

class BitmapFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(BitmapFailure, HasTheClassLibrarysMessage) {
    EXPECT_EQ(Failing(GetParam().bytes), GetParam().message);
}

const std::string kGood8 = EncodeBitmap(Colourful(8));
const std::string kGood24 = EncodeBitmap(Colourful(24));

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
        FailCase{"huge", Patched(kGood24, 18, std::string("\0\0\1\0\0\0\1\0", 8)),
                 "System Error.  Code: " + std::to_string(HostOutOfMemoryError()) + ".\n" +
                     HostErrorText(HostOutOfMemoryError())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeBitmap, ZeroBytesGiveAnEmptyPicture) {
    const TBitmap bitmap = DecodeBitmap(std::string());
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(bitmap.Height, 0);
    EXPECT_TRUE(bitmap.Pixels.empty());
}

TEST(DecodeBitmap, PixelDataEndingEarlyLeavesTheRestBlack) {
    const BitmapPlan plan = Colourful(24);
    // Rows are stored bottom-up: keep the bottom row and one pixel of the middle one.
    const std::string bytes = kGood24.substr(0, 54 + 16 + 3);
    const TBitmap bitmap = DecodeBitmap(bytes);
    ASSERT_EQ(bitmap.Width, 5);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.At(x, 2), Expected(plan, x, 2));
    EXPECT_EQ(bitmap.At(0, 1), Expected(plan, 0, 1));
    EXPECT_EQ(bitmap.At(1, 1), 0xFF000000u);
    EXPECT_EQ(bitmap.At(0, 0), 0xFF000000u);
}

TEST(DecodeBitmap, RleRunningPastItsRowsStaysInside) {
    std::string bytes = EncodeBitmap(Rle(Colourful(8)));
    // Replace the data with runs far wider than the picture, deltas past the top and no end.
    bytes.resize(14 + 40 + 16 * 4);
    bytes +=
        std::string("\xFF\x01\xFF\x02\x00\x02\xFF\xFF\xFF\x03\x00\x05\x01\x02\x03\x04\x05\x00", 18);
    const TBitmap bitmap = DecodeBitmap(bytes);
    EXPECT_EQ(bitmap.Width, 5);
    EXPECT_EQ(bitmap.At(0, 2), 0xFF000000u | Colourful(8).Palette[1]);
}

TEST(DecodeBitmap, Rle4AbsoluteRunsOfOddLengthWithAndWithoutTheirPadding) {
    // Colourful(4) compressed by hand, bottom row first. An absolute run of n pixels holds
    // (n + 1) / 2 bytes, padded to an even count: 3 pixels take 2 bytes and no pad, 5 take 3
    // and a pad, 4 take 2.
    const BitmapPlan plan = Colourful(4);
    std::string bytes = EncodeBitmap(plan);
    bytes.resize(14 + 40 + 16 * 4);
    bytes[30] = 2;  // BI_RLE4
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
    plan.Palette.resize(2);
    const TBitmap bitmap = DecodeBitmap(EncodeBitmap(plan));
    EXPECT_EQ(bitmap.At(1, 0), 0xFF000000u | plan.Palette[1]);
    EXPECT_EQ(bitmap.At(2, 0), 0xFF000000u);
}

TEST(DecodeBitmapClipped, KeepsOnlyTheTopLeftPart) {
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

TEST(LoadBitmapFile, ContentDecidesNotTheName) {
    testing::TempDir dir;
    dir.Write("Pic/pic 1.BMP", kGood24);
    dir.Write("Pic/Pic 2.bmp", "GIF89a, not a bitmap");
    EXPECT_EQ(LoadBitmapFile("Pic\\Pic 1.Bmp", 320, 240).Width, 5);
    EXPECT_THROW(LoadBitmapFile("Pic\\Pic 2.bmp", 320, 240), Failure);
}

}  // namespace
}  // namespace geotest
