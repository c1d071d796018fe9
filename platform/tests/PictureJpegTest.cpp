// Suite: large JPEGs decoded at a reduced scale give what a whole decode gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/PictureFiles.h"
#include "platform/tests/PictureSamples.h"
#include "testing/FlatJpeg.h"
#include "testing/NamedCase.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::At;
using testing::JpegWithOrientation;
using testing::Photo;
using testing::PrintTo;

struct ScaledCase {
    const char* name;
    int width, height;  // as stored
    int orientation;
    int decodedWidth, decodedHeight;  // at the scale chosen, turned upright
};

class ScaledJpeg : public ::testing::TestWithParam<ScaledCase> {};

// A JPEG decoded at a DCT scale (the smallest that still gives twice the fitted size) and
// fitted is within a colour level of the same JPEG decoded whole and fitted.
TEST_P(ScaledJpeg, FitsWithinOneLevelOfTheWholeDecode) {
    const ScaledCase& c = GetParam();
    std::string jpeg = EncodeJpeg(Photo(c.width, c.height), 92);
    if (c.orientation != 1) jpeg = JpegWithOrientation(jpeg, c.orientation, true);
    TBitmap whole, scaled;
    std::string why;
    ASSERT_TRUE(DecodePicture(jpeg, PictureBackground, whole, why)) << why;
    ASSERT_TRUE(DecodePicture(jpeg, PictureBackground, scaled, why, 320, 240)) << why;
    EXPECT_EQ(scaled.Width, c.decodedWidth);
    EXPECT_EQ(scaled.Height, c.decodedHeight);
    const TBitmap a = FitPicture(whole, 320, 240, PictureBackground);
    const TBitmap b = FitPicture(scaled, 320, 240, PictureBackground);
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        for (const int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a.Pixels[i] >> shift) & 0xFF) -
                          static_cast<int>((b.Pixels[i] >> shift) & 0xFF);
            worst = std::max(worst, d < 0 ? -d : d);
            sum += d < 0 ? -d : d;
        }
    }
    // On average within one level; a pixel on a sharp edge may differ more, as the blocks of
    // the DCT scale and the fitted pixels do not share their borders.
    EXPECT_LE(sum / (3.0 * static_cast<double>(a.Pixels.size())), 1.0);
    EXPECT_LE(worst, 32);
}

// A CMYK JPEG large enough for a reduced scale is not decoded at one (libjpeg gives no RGB for
// it): decoded whole, as without an area, with the same colours.
TEST(PictureFiles, ACmykJpegIsDecodedWholeWithItsColours) {
    const std::string jpeg = testing::FlatJpeg(1280, 960, true);
    TBitmap whole, fitted;
    std::string why;
    ASSERT_TRUE(DecodePicture(jpeg, PictureBackground, whole, why)) << why;
    ASSERT_TRUE(DecodePicture(jpeg, PictureBackground, fitted, why, 320, 240)) << why;
    EXPECT_EQ(fitted.Width, 1280);
    EXPECT_EQ(fitted.Height, 960);
    ASSERT_EQ(fitted.Pixels.size(), whole.Pixels.size());
    EXPECT_EQ(fitted.At(640, 480), whole.At(640, 480));
    EXPECT_NE(whole.At(640, 480) & 0xFFFFFF, 0u);  // the ink's grey, not a blank picture
}

INSTANTIATE_TEST_SUITE_P(
    PictureFiles, ScaledJpeg,
    ::testing::Values(ScaledCase{"quarter", 2720, 2040, 1, 680, 510},
                      ScaledCase{"half", 1600, 1200, 1, 800, 600},
                      ScaledCase{"quarter_turned_right", 2720, 2040, 6, 510, 680},
                      ScaledCase{"quarter_turned_left", 2040, 1600, 8, 400, 510},
                      // Transposed (5, the first of the turned orientations): fitted standing,
                      // 120 x 240, so a quarter covers it twice; lying it would need a half.
                      ScaledCase{"quarter_transposed", 2000, 1000, 5, 250, 500},
                      ScaledCase{"eighth_panorama", 6000, 800, 1, 750, 100},
                      ScaledCase{"whole_not_twice_the_area", 700, 500, 1, 700, 500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
