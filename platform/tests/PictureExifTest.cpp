// Suite: a photo turned upright by its EXIF orientation, in a JPEG's Exif segment or a PNG's eXIf
// chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/PictureFiles.h"
#include "platform/tests/PictureSamples.h"
#include "testing/NamedCase.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::At;
using testing::JpegWithOrientation;
using testing::Near;
using testing::PngWithOrientation;
using testing::PrintTo;

// Checks that DecodePicture applies the EXIF orientation, by decoding one picture of four coloured
// quarters under each orientation value. The sample is decoded once and re-encoded as PNG, then
// the orientation is put into both the JPEG and the PNG bytes. Every variant has to come out with
// the expected size and corner colours.
struct OrientationCase {
    const char* name;
    int orientation;
    int width, height;
    std::uint32_t corners[4];  // top left, top right, bottom left, bottom right
};

// Colours are 0xRRGGBB: R is 0xDC red with 0x1E green and blue. The names stand for the quarters
// in the table below.
constexpr std::uint32_t R = 0xDC1E1E, B = 0x1E1EDC, G = 0x1EC81E, Y = 0xF0F028;

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

// quadrants.jpg: 16 x 8, red, blue over green, yellow. PNG copies are exact.
TEST_P(Orientation, TurnsThePictureUpright) {
    const OrientationCase& c = GetParam();
    TBitmap original;
    std::string why;
    const std::string jpeg = testing::Slurp(testing::kPictureData + "quadrants.jpg");
    ASSERT_TRUE(DecodePicture(jpeg, 0, original, why)) << why;
    for (const bool png : {false, true}) {
        // EXIF data states its own byte order, "II" with the low byte first or "MM" with the high
        // byte first, so both have to be read.
        for (const bool intel : {false, true}) {
            const std::string bytes =
                png ? PngWithOrientation(EncodePng(original), c.orientation, intel)
                    : JpegWithOrientation(jpeg, c.orientation, intel);
            const char* kind =
                png ? (intel ? "png II" : "png MM") : (intel ? "jpeg II" : "jpeg MM");
            TBitmap turned;
            ASSERT_TRUE(DecodePicture(bytes, 0, turned, why)) << why;
            // The size is asserted before any pixel is read, because the points below are computed
            // from the expected size and could lie outside a wrongly sized picture.
            ASSERT_EQ(turned.Width, c.width) << kind;
            ASSERT_EQ(turned.Height, c.height) << kind;
            // Points lie one pixel in from the edges: for 16 x 8 they are (1,1), (14,1), (1,6) and
            // (14,6), each inside its own 8 x 4 quarter.
            const int points[4][2] = {
                {1, 1}, {c.width - 2, 1}, {1, c.height - 2}, {c.width - 2, c.height - 2}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(Near(At(turned, points[i][0], points[i][1]), c.corners[i]))
                    << kind << " corner " << i << ": " << std::hex
                    << At(turned, points[i][0], points[i][1]);
            }
        }
    }
}

// Values 5 to 8 swap width and height. For 6 the picture turns clockwise: the bottom left G moves
// to the top left and the top left R to the top right, giving G, R over Y, B.
INSTANTIATE_TEST_SUITE_P(
    PictureFiles, Orientation,
    ::testing::Values(OrientationCase{"upright", 1, 16, 8, {R, B, G, Y}},
                      OrientationCase{"mirrored", 2, 16, 8, {B, R, Y, G}},
                      OrientationCase{"upside_down", 3, 16, 8, {Y, G, B, R}},
                      OrientationCase{"mirrored_upside_down", 4, 16, 8, {G, Y, R, B}},
                      OrientationCase{"transposed", 5, 8, 16, {R, G, B, Y}},
                      OrientationCase{"turned_right", 6, 8, 16, {G, R, Y, B}},
                      OrientationCase{"transverse", 7, 8, 16, {Y, B, G, R}},
                      OrientationCase{"turned_left", 8, 8, 16, {B, Y, R, G}},
                      // Values no camera writes leave it as it is.
                      OrientationCase{"orientation_0", 0, 16, 8, {R, B, G, Y}},
                      OrientationCase{"orientation_9", 9, 16, 8, {R, B, G, Y}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
