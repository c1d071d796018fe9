// Suite: pictures a teacher brings: formats told by their bytes, limits, files refused with a
// reason, a reader reused.
#include <gmock/gmock.h>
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

using ::testing::HasSubstr;
using ::testing::Not;

using testing::At;
using testing::Be32;
using testing::JpegWithOrientation;
using testing::Photo;
using testing::PrintTo;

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
        EXPECT_THAT(Refusal(PngPromising(w, h)), Not(HasSubstr(tooLarge))) << w << "x" << h;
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
    std::string gif = testing::Slurp(testing::kPictureData + "tall.gif");
    gif.replace(6, 2, "\x31\x75");  // 30001, little-endian
    EXPECT_EQ(Refusal(gif), tooWide);
    std::string wide = testing::Slurp(testing::kPictureData + "wide.jpg");
    wide.replace(wide.find("\xFF\xC0") + 5, 4, std::string("\0\x01\x75\x31", 4));
    EXPECT_EQ(Refusal(wide), tooWide);
    // A JPEG must hold at least one bit for each 8 x 8 block its header promises: wide.jpg's
    // bytes x 512 is exactly 2048 x 1058.
    const std::string jpeg = testing::Slurp(testing::kPictureData + "wide.jpg");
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
        RefusedCase{"text_named_png",
                    [] { return testing::Slurp(testing::kPictureData + "text.png"); },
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
        RefusedCase{
            "jpeg_cut_short",
            [] { return testing::Slurp(testing::kPictureData + "wide.jpg").substr(0, 2000); },
            "файл JPEG обрывается раньше конца рисунка"},
        RefusedCase{
            "jpeg_cut_in_its_header",
            [] { return testing::Slurp(testing::kPictureData + "wide.jpg").substr(0, 200); },
            "файл JPEG обрывается раньше конца рисунка"},
        // A whole, well-ended JPEG whose frame header says 8000 x 8000.
        RefusedCase{"jpeg_header_promising_more",
                    [] {
                        std::string jpeg = testing::Slurp(testing::kPictureData + "wide.jpg");
                        const std::size_t frame = jpeg.find("\xFF\xC0");
                        jpeg.replace(frame + 5, 4, "\x1F\x40\x1F\x40");
                        return jpeg;
                    },
                    "файл JPEG обрывается раньше конца рисунка"},
        RefusedCase{"png_cut_short",
                    [] {
                        const std::string png =
                            testing::Slurp(testing::kPictureData + "transparent.png");
                        return png.substr(0, png.size() - 20);
                    },
                    "файл PNG обрывается раньше конца рисунка"},
        RefusedCase{"gif_cut_short",
                    [] {
                        const std::string gif = testing::Slurp(testing::kPictureData + "tall.gif");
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
