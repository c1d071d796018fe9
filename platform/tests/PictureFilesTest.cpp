// Suite: pictures a teacher brings, decoded and fitted into the picture area.
#include <gtest/gtest.h>

#include <string>

#include "platform/PictureFiles.h"
#include "testing/NamedCase.h"
#include "testing/Slurp.h"

namespace geotest {
namespace {

using testing::PrintTo;

const std::string kData = GEOTEST_SOURCE_DIR "/platform/tests/data/";

// A pixel's colour, 0xRRGGBB.
std::uint32_t At(const TBitmap& image, int x, int y) {
    return image.At(x, y) & 0xFFFFFF;
}

// Colours through JPEG's compression: each channel near the expected.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -12 || d > 12) return false;
    }
    return true;
}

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
    ASSERT_TRUE(DecodePicture(testing::Slurp(kData + c.file), PictureBackground, decoded, why))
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
    ASSERT_TRUE(DecodePicture(testing::Slurp(kData + "transparent.png"), 0x123456, decoded, why));
    EXPECT_EQ(At(decoded, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(decoded, 15, 5), 0x123456u);
}

TEST(PictureFiles, AveragesWhatEachPixelCovers) {
    // A 2 x 1 picture of black and white, in a 1-pixel-wide area: grey.
    const TBitmap picture{2, 1, {0xFF000000, 0xFFFFFFFF}};
    const TBitmap fitted = FitPicture(picture, 1, 1, 0);
    EXPECT_EQ(At(fitted, 0, 0), 0x808080u);
}

TEST(PictureFiles, RefusesWhatIsNoPicture) {
    for (const std::string& bytes : {testing::Slurp(kData + "text.png"), std::string(),
                                     testing::Slurp(kData + "wide.jpg").substr(0, 200)}) {
        TBitmap decoded;
        std::string why;
        EXPECT_FALSE(DecodePicture(bytes, PictureBackground, decoded, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(PictureFiles, PngKeepsEveryPixel) {
    TBitmap picture{3, 2, {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}};
    TBitmap decoded;
    std::string why;
    ASSERT_TRUE(DecodePicture(EncodePng(picture), 0, decoded, why)) << why;
    EXPECT_EQ(decoded.Width, 3);
    EXPECT_EQ(decoded.Height, 2);
    EXPECT_EQ(decoded.Pixels, picture.Pixels);
}

}  // namespace
}  // namespace geotest
