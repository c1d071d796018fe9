// Suite: pictures a teacher brings, decoded and fitted into the picture area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/PictureFiles.h"
#include "testing/NamedCase.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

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

// Big-endian 32 bits.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// TIFF-structured EXIF data whose first directory holds a date tag, then the orientation tag;
// Motorola byte order (big-endian, "MM") or Intel's ("II", which many phones write).
std::string ExifOrientation(int orientation, bool intel = false) {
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
std::string JpegWithOrientation(const std::string& jpeg, int orientation, bool intel = false) {
    const std::string exif = std::string("Exif\0\0", 6) + ExifOrientation(orientation, intel);
    const std::size_t length = exif.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + exif + jpeg.substr(2);
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG with an eXIf chunk after its header chunk.
std::string PngWithOrientation(const std::string& png, int orientation, bool intel = false) {
    const std::string data = ExifOrientation(orientation, intel);
    const std::string chunk = "eXIf" + data;
    return png.substr(0, 33) + Be32(static_cast<std::uint32_t>(data.size())) + chunk +
           Be32(Crc32(chunk)) + png.substr(33);
}

struct OrientationCase {
    const char* name;
    int orientation;
    int width, height;
    std::uint32_t corners[4];  // top left, top right, bottom left, bottom right
};

constexpr std::uint32_t R = 0xDC1E1E, B = 0x1E1EDC, G = 0x1EC81E, Y = 0xF0F028;

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

// quadrants.jpg: 16 x 8, red, blue over green, yellow. PNG copies are exact.
TEST_P(Orientation, TurnsThePictureUpright) {
    const OrientationCase& c = GetParam();
    TBitmap original;
    std::string why;
    const std::string jpeg = testing::Slurp(kData + "quadrants.jpg");
    ASSERT_TRUE(DecodePicture(jpeg, 0, original, why)) << why;
    for (const bool png : {false, true}) {
        for (const bool intel : {false, true}) {
            const std::string bytes =
                png ? PngWithOrientation(EncodePng(original), c.orientation, intel)
                    : JpegWithOrientation(jpeg, c.orientation, intel);
            const char* kind =
                png ? (intel ? "png II" : "png MM") : (intel ? "jpeg II" : "jpeg MM");
            TBitmap turned;
            ASSERT_TRUE(DecodePicture(bytes, 0, turned, why)) << why;
            ASSERT_EQ(turned.Width, c.width) << kind;
            ASSERT_EQ(turned.Height, c.height) << kind;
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

// A PNG whose header promises width x height (the data is a 1 x 1 picture's).
std::string PngPromising(std::uint32_t width, std::uint32_t height) {
    std::string png = EncodePng(TBitmap{1, 1, {0xFF000000u}});
    png.replace(16, 8, Be32(width) + Be32(height));
    return png;
}

std::string Refusal(const std::string& bytes) {
    TBitmap decoded;
    std::string why;
    return DecodePicture(bytes, PictureBackground, decoded, why) ? "taken" : why;
}

TEST(PictureFiles, EachLimitTakesItsBoundaryAndRefusesOnePast) {
    const std::string tooLarge = "больше предела в 64 мегапикселя";
    for (const auto& [w, h] : {std::pair{8192u, 8192u}, std::pair{16384u, 4096u}}) {
        EXPECT_EQ(Refusal(PngPromising(w, h)).find(tooLarge), std::string::npos) << w << "x" << h;
        EXPECT_EQ(Refusal(PngPromising(w, h + 1)), "рисунок " + std::to_string(w) + "×" +
                                                       std::to_string(h + 1) + " " + tooLarge +
                                                       " (например, 8192×8192): уменьшите его");
    }
    // No side past 30000 points.
    const auto line = [](int width) {
        return EncodePng(TBitmap{
            width, 1, std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0xFF336699u)});
    };
    EXPECT_EQ(Refusal(line(30000)), "taken");
    const std::string tooWide = "рисунок шире или выше 30000 точек: уменьшите его";
    EXPECT_EQ(Refusal(line(30001)), tooWide);
    std::string gif = testing::Slurp(kData + "tall.gif");
    gif.replace(6, 2, "\x31\x75");  // 30001, little-endian
    EXPECT_EQ(Refusal(gif), tooWide);
    std::string wide = testing::Slurp(kData + "wide.jpg");
    wide.replace(wide.find("\xFF\xC0") + 5, 4, std::string("\0\x01\x75\x31", 4));
    EXPECT_EQ(Refusal(wide), tooWide);
    // A JPEG must hold at least one bit for each 8 x 8 block its header promises: wide.jpg's
    // bytes x 512 is exactly 2048 x 1058.
    const std::string jpeg = testing::Slurp(kData + "wide.jpg");
    ASSERT_EQ(jpeg.size() * 512, 2048u * 1058u);
    const auto promising = [&](std::string height) {
        std::string bytes = jpeg;
        bytes.replace(bytes.find("\xFF\xC0") + 5, 4, height + std::string("\x08\x00", 2));
        return bytes;
    };
    const std::string cutShort = "файл JPEG обрывается раньше конца рисунка";
    EXPECT_FALSE(Refusal(promising("\x04\x22")).starts_with(cutShort));
    EXPECT_TRUE(Refusal(promising("\x04\x23")).starts_with(cutShort));
}

TEST(PictureFiles, AFileOf256MegabytesIsReadAndOneByteMoreRefused) {
    const std::uint64_t limit = std::uint64_t{256} << 20;
    const std::string tooBig = "файл больше 256 МБ: для теста нужен рисунок поменьше";
    testing::TempDir dir;
    for (const std::uint64_t size : {limit, limit + 1}) {
        // A PNG signature and nothing a picture needs: at the limit it is refused for that.
        std::string bytes(static_cast<std::size_t>(size), '\0');
        bytes.replace(0, 8, "\x89PNG\r\n\x1A\n");
        EXPECT_EQ(Refusal(bytes) == tooBig, size > limit) << size;
        // The file is made sparse: only its first bytes are written.
        dir.Write("big.png", bytes.substr(0, 8));
        std::filesystem::resize_file(dir.Path() / "big.png", size);
        bytes = {};
        TBitmap decoded;
        std::string why;
        EXPECT_FALSE(ReadPictureFile(dir.Path() / "big.png", decoded, why));
        EXPECT_EQ(why == tooBig, size > limit) << size << ": " << why;
    }
}

// A photo-like picture: soft gradients, sharp-edged shapes and fine grain.
TBitmap Photo(int width, int height) {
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

INSTANTIATE_TEST_SUITE_P(
    PictureFiles, ScaledJpeg,
    ::testing::Values(ScaledCase{"quarter", 2720, 2040, 1, 680, 510},
                      ScaledCase{"half", 1600, 1200, 1, 800, 600},
                      ScaledCase{"quarter_turned_right", 2720, 2040, 6, 510, 680},
                      ScaledCase{"quarter_turned_left", 2040, 1600, 8, 400, 510},
                      ScaledCase{"eighth_panorama", 6000, 800, 1, 750, 100},
                      ScaledCase{"whole_not_twice_the_area", 700, 500, 1, 700, 500}),
    [](const auto& info) { return std::string(info.param.name); });

// One reader and one picture reused for a run of files, as build reads a photo after another,
// gives for each what a fresh read gives: a smaller file after a larger one (its buffer then
// holds the larger one's tail), a refused file between, a turned photo after an upright one.
TEST(PictureFiles, AReaderKeepingItsMemoryGivesWhatFreshReadsGive) {
    testing::TempDir dir;
    const std::string large = EncodeJpeg(Photo(2720, 2040), 92);
    dir.Write("large.jpg", large);
    dir.Write("small.png", EncodePng(Photo(40, 30)));
    dir.Write("cut.jpg", large.substr(0, large.size() / 2));
    dir.Write("turned.jpg", JpegWithOrientation(EncodeJpeg(Photo(1600, 1200), 92), 6, true));
    dir.Write("medium.jpg", EncodeJpeg(Photo(1600, 1200), 92));
    dir.Write("whole.jpg", EncodeJpeg(Photo(700, 500), 92));
    PictureFileReader reader;
    TBitmap kept;
    for (const char* name : {"large.jpg", "small.png", "cut.jpg", "turned.jpg", "medium.jpg",
                             "whole.jpg", "cut.jpg", "large.jpg"}) {
        SCOPED_TRACE(name);
        TBitmap fresh;
        std::string why, freshWhy;
        const bool read = reader.Read(dir.Path() / name, kept, why, 320, 240);
        ASSERT_EQ(read, ReadPictureFile(dir.Path() / name, fresh, freshWhy, 320, 240));
        EXPECT_EQ(why, freshWhy);
        if (!read) continue;
        EXPECT_EQ(kept.Width, fresh.Width);
        EXPECT_EQ(kept.Height, fresh.Height);
        EXPECT_TRUE(kept.Pixels == fresh.Pixels);
    }
}

// A 40 x 30 GIF whose only frame covers its top-left 2 x 2 corner, background colour index 1
// (blue): the rest is transparent, so the windows' colour.
TEST(PictureFiles, AGifsUncoveredAreaIsTheWindowsColour) {
    const std::string gif = std::string("GIF89a\x28\0\x1E\0\x80\x01\0", 13) +
                            std::string("\xFF\0\0\0\0\xFF", 6) +  // red, blue
                            std::string("\x2C\0\0\0\0\x02\0\x02\0\0", 10) +
                            // LZW, 3-bit codes: clear, 0 four times over, end.
                            std::string("\x02\x04\x04\x41\x10\x05\0\x3B", 8);
    TBitmap decoded;
    std::string why;
    ASSERT_TRUE(DecodePicture(gif, PictureBackground, decoded, why)) << why;
    EXPECT_EQ(At(decoded, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(decoded, 20, 20), PictureBackground);
}

struct RefusedCase {
    const char* name;
    std::function<std::string()> bytes;
    std::string says;  // the start of the reason
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhyInRussian) {
    TBitmap decoded;
    std::string why;
    EXPECT_FALSE(DecodePicture(GetParam().bytes(), PictureBackground, decoded, why));
    EXPECT_TRUE(why.starts_with(GetParam().says)) << why;
}

// A 24-bit BMP whose header promises width x height.
std::string BmpPromising(int width, int height, std::size_t pixelBytes) {
    std::string bmp = testing::SolidBitmap(1, 1);
    bmp.replace(
        18, 4,
        std::string{static_cast<char>(width & 0xFF), static_cast<char>(width >> 8), '\0', '\0'});
    bmp.replace(
        22, 4,
        std::string{static_cast<char>(height & 0xFF), static_cast<char>(height >> 8), '\0', '\0'});
    return bmp.substr(0, 54) + std::string(pixelBytes, '\x40');
}

INSTANTIATE_TEST_SUITE_P(
    PictureFiles, Refused,
    ::testing::Values(
        RefusedCase{"text_named_png", [] { return testing::Slurp(kData + "text.png"); },
                    "это не рисунок PNG, JPEG, GIF или BMP"},
        RefusedCase{"empty", [] { return std::string(); }, "файл пуст"},
        RefusedCase{"heic_photo",
                    [] {
                        return std::string(
                            "\0\0\0\x18"
                            "ftypheic\0\0\0\0",
                            16);
                    },
                    "это не рисунок PNG, JPEG, GIF или BMP (похоже на снимок HEIC"},
        RefusedCase{"webp", [] { return std::string("RIFF\0\0\0\0WEBPVP8 ", 16); },
                    "это не рисунок PNG, JPEG, GIF или BMP (похоже на WebP)"},
        RefusedCase{"jpeg_cut_short",
                    [] { return testing::Slurp(kData + "wide.jpg").substr(0, 2000); },
                    "файл JPEG обрывается раньше конца рисунка"},
        RefusedCase{"jpeg_cut_in_its_header",
                    [] { return testing::Slurp(kData + "wide.jpg").substr(0, 200); },
                    "файл JPEG обрывается раньше конца рисунка"},
        // A whole, well-ended JPEG whose frame header says 8000 x 8000.
        RefusedCase{"jpeg_header_promising_more",
                    [] {
                        std::string jpeg = testing::Slurp(kData + "wide.jpg");
                        const std::size_t frame = jpeg.find("\xFF\xC0");
                        jpeg.replace(frame + 5, 4, "\x1F\x40\x1F\x40");
                        return jpeg;
                    },
                    "файл JPEG обрывается раньше конца рисунка"},
        RefusedCase{"png_cut_short",
                    [] {
                        const std::string png = testing::Slurp(kData + "transparent.png");
                        return png.substr(0, png.size() - 20);
                    },
                    "файл PNG обрывается раньше конца рисунка"},
        RefusedCase{"gif_cut_short",
                    [] {
                        const std::string gif = testing::Slurp(kData + "tall.gif");
                        return gif.substr(0, gif.size() / 2);
                    },
                    "файл GIF обрывается раньше конца рисунка"},
        // The header promises 8000 x 8000; the file holds a few bytes of it.
        RefusedCase{"bmp_header_promising_more", [] { return BmpPromising(8000, 8000, 100); },
                    "файл BMP обрывается раньше конца рисунка (повреждён или скопирован не до "
                    "конца): в нём 0 из 8000 строк"},
        RefusedCase{"bmp_over_the_pixel_limit", [] { return BmpPromising(9000, 9000, 100); },
                    "рисунок BMP больше предела в 64 мегапикселя"},
        RefusedCase{"bmp_of_no_known_depth",
                    [] {
                        std::string bmp = testing::SolidBitmap(2, 2);
                        bmp[28] = 7;  // bits per pixel
                        return bmp;
                    },
                    "файл BMP неверного вида"},
        RefusedCase{"bmp_cut_in_its_header",
                    [] { return testing::SolidBitmap(2, 2).substr(0, 30); },
                    "файл BMP обрывается в заголовке"}),
    [](const auto& info) { return std::string(info.param.name); });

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
