// Suite: pictures fitted into the picture area: proportions kept, centred, averaged, transparent
// parts on the background; the data set's bitmap file made of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"
#include "platform/PictureFiles.h"
#include "platform/tests/PictureSamples.h"
#include "testing/NamedCase.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::At;
using testing::Near;
using testing::PrintTo;

struct FitCase {
    const char* name;
    const char* file;
    int width, height;             // decoded
    int left, top, right, bottom;  // where the picture lies in 320 x 240 (exclusive right/bottom)
    std::uint32_t inside;          // a colour inside it, at its top-left corner
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, ScalesDownKeepingProportionsCentredOnTheWindowColour) {
    const FitCase& c = GetParam();
    TBitmap decoded;
    std::string why;
    ASSERT_TRUE(DecodePicture(testing::Slurp(testing::kPictureData + c.file), PictureBackground,
                              decoded, why))
        << why;
    EXPECT_EQ(decoded.Width, c.width);
    EXPECT_EQ(decoded.Height, c.height);
    const TBitmap fitted = FitPicture(decoded, 320, 240, PictureBackground);
    ASSERT_EQ(fitted.Width, 320);
    ASSERT_EQ(fitted.Height, 240);
    EXPECT_TRUE(Near(At(fitted, c.left, c.top), c.inside)) << std::hex << At(fitted, c.left, c.top);
    EXPECT_TRUE(Near(At(fitted, c.right - 1, c.bottom - 1), c.inside) ||
                std::string(c.file) == "wide.jpg");  // its right half is another colour
    // Around it, the windows' colour.
    if (c.left > 0) {
        EXPECT_EQ(At(fitted, c.left - 1, c.top), PictureBackground);
    }
    if (c.top > 0) {
        EXPECT_EQ(At(fitted, c.left, c.top - 1), PictureBackground);
    }
    if (c.right < 320) {
        EXPECT_EQ(At(fitted, c.right, c.bottom - 1), PictureBackground);
    }
    if (c.bottom < 240) {
        EXPECT_EQ(At(fitted, c.right - 1, c.bottom), PictureBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PictureFiles, Fitting,
    ::testing::Values(
        // 640 x 480 halves exactly; its left half red, the right blue.
        FitCase{"jpeg_larger_halved", "wide.jpg", 640, 480, 0, 0, 320, 240, 0xCC3333},
        // 100 x 400: the height decides, 60 x 240, centred.
        FitCase{"gif_tall_fitted_by_height", "tall.gif", 100, 400, 130, 0, 190, 240, 0x33AA33},
        // 20 x 10 is never scaled up: centred as it is.
        FitCase{"png_small_left_as_is", "transparent.png", 20, 10, 150, 115, 160, 125, 0xFF0000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFiles, TransparentPartsTakeTheBackground) {
    TBitmap decoded;
    std::string why;
    ASSERT_TRUE(DecodePicture(testing::Slurp(testing::kPictureData + "transparent.png"), 0x123456,
                              decoded, why));
    EXPECT_EQ(At(decoded, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(decoded, 15, 5), 0x123456u);
}

TEST(PictureFiles, AveragesWhatEachPixelCovers) {
    // A 2 x 1 picture of black and white, in a 1-pixel-wide area: grey.
    const TBitmap picture{2, 1, {0xFF000000, 0xFFFFFFFF}};
    const TBitmap fitted = FitPicture(picture, 1, 1, 0);
    EXPECT_EQ(At(fitted, 0, 0), 0x808080u);
}

TEST(PictureFiles, AveragesFractionsOfPixelsExactly) {
    // Three pixels into two: each target pixel takes one whole and half of the middle one.
    const TBitmap picture{3, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000}};
    const TBitmap fitted = FitPicture(picture, 2, 1, 0);
    EXPECT_EQ(At(fitted, 0, 0), 0x555555u);  // (0 + 255 / 2) / 1.5 = 85
    EXPECT_EQ(At(fitted, 1, 0), 0x555555u);
    // A fine stripe pattern leaves an even grey, not bands (moiré).
    TBitmap stripes{641, 1, {}};
    for (int x = 0; x < 641; ++x) stripes.Pixels.push_back(x % 2 ? 0xFFFFFFFF : 0xFF000000);
    const TBitmap fine = FitPicture(stripes, 320, 1, 0);
    for (int x = 0; x < 320; ++x) {
        const int grey = static_cast<int>(At(fine, x, 0) & 0xFF);
        EXPECT_NEAR(grey, 128, 2) << x;
    }
}

struct FittedCase {
    const char* name;
    int width, height;  // the picture
    int w, h;           // what it takes of the 320 x 240 area
};

class FittedSize : public ::testing::TestWithParam<FittedCase> {};

TEST_P(FittedSize, TakesTheTighterRatioRoundedAndCentred) {
    const FittedCase& c = GetParam();
    TBitmap picture{c.width, c.height, {}};
    picture.Pixels.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height),
                          0xFFFF0000u);
    const TBitmap fitted = FitPicture(picture, 320, 240, PictureBackground);
    int left = 320, top = 240, right = 0, bottom = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (At(fitted, x, y) == PictureBackground) continue;
            EXPECT_EQ(At(fitted, x, y), 0xFF0000u) << x << "," << y;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    }
    EXPECT_EQ(right - left, c.w);
    EXPECT_EQ(bottom - top, c.h);
    EXPECT_EQ(left, (320 - c.w) / 2);
    EXPECT_EQ(top, (240 - c.h) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    PictureFiles, FittedSize,
    ::testing::Values(FittedCase{"the_area_itself", 320, 240, 320, 240},
                      FittedCase{"smaller_never_enlarged", 160, 120, 160, 120},
                      FittedCase{"wider_only", 400, 100, 320, 80},
                      FittedCase{"taller_only", 100, 480, 50, 240},
                      FittedCase{"both_width_decides", 800, 480, 320, 192},
                      FittedCase{"both_height_decides", 480, 720, 160, 240},
                      FittedCase{"same_proportions", 640, 480, 320, 240},
                      FittedCase{"one_pixel_too_wide", 321, 240, 320, 239},
                      FittedCase{"one_pixel_too_tall", 320, 241, 319, 240},
                      // 228.57 rounds to 229, 74.67 to 75.
                      FittedCase{"height_rounded_to_nearest", 700, 500, 320, 229},
                      FittedCase{"width_rounded_to_nearest", 280, 900, 75, 240},
                      FittedCase{"a_line_keeps_one_row", 10000, 1, 320, 1},
                      FittedCase{"a_column_keeps_one_column", 1, 10000, 1, 240}),
    [](const auto& info) { return std::string(info.param.name); });

// The data set's file of a picture: byte for byte what the general bitmap writer makes of the
// same pixels (rows bottom-up, each padded to four bytes: widths 1 to 5 take every padding), and
// read back by the program's decoder as those pixels.
TEST(DataSetBitmap, IsTheBitmapOfThePixelsRowsPadded) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2},
                                        std::pair{4, 1}, std::pair{5, 4}, std::pair{320, 240}}) {
        TBitmap picture{width, height, {}};
        for (int i = 0; i < width * height; ++i)
            picture.Pixels.push_back(0xFF000000u |
                                     static_cast<std::uint32_t>(i * 2654435761u) >> 8);
        BitmapPlan plan;
        plan.Width = width;
        plan.Height = height;
        plan.BitsPerPixel = 24;
        plan.Values = picture.Pixels;
        const std::string file = DataSetBitmap(picture);
        EXPECT_EQ(file, EncodeBitmap(plan)) << width << "x" << height;
        const TBitmap back = DecodeBitmap(file);
        EXPECT_EQ(back.Width, width);
        EXPECT_EQ(back.Pixels, picture.Pixels) << width << "x" << height;
    }
}

}  // namespace
}  // namespace geotest
