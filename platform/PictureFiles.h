#pragma once
// Pictures in and out of the tools. In: what a teacher brings (PNG, JPEG, GIF, BMP: from a camera,
// a browser, a scanner), made into what the picture area shows best: the area's size with the
// picture scaled down to fit (never up), its proportions kept, centred on the windows' colour.
// A file is known by its first bytes, never by its name. BMP goes through the program's own
// decoder (what the pupil will see); the others through stb_image, upright as the camera's EXIF
// orientation says. A file cut short (its data ends before the picture does) is refused, not
// shown half black. Scaling averages exactly the area each target pixel covers. Out: PNG files of
// what the windows show (stb_image_write).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace geotest {

// The windows' colour (the button face of Windows' standard scheme), around a fitted picture
// and under a transparent one.
inline constexpr std::uint32_t PictureBackground = 0xF0F0F0;

// Decodes a PNG, JPEG, GIF (its first frame) or BMP file's bytes, transparent parts laid on
// background (0xRRGGBB). False, with the reason in Russian (UTF-8), when the bytes are none of
// these, cut short or broken, or the picture is over MaxBitmapPixels (64 megapixels) or the file
// over 256 MB.
//
// Given the area it will be fitted into (fitWidth x fitHeight), a JPEG larger than that may come
// back smaller than its full size: decoded by libjpeg-turbo at the smallest DCT scale (1/2, 1/4
// or 1/8) that still covers twice its fitted size, so FitPicture gives nearly the same picture
// (within a colour level on average) for a fraction of the work. Without an area, or at scale 1/1,
// every picture decodes whole.
bool DecodePicture(std::string_view bytes, std::uint32_t background, TBitmap& out, std::string& why,
                   int fitWidth = 0, int fitHeight = 0);

// The same for a file, on the windows' colour; a file that is no picture is refused from its
// first bytes, before it is read whole.
bool ReadPictureFile(const std::filesystem::path& file, TBitmap& out, std::string& why,
                     int fitWidth = 0, int fitHeight = 0);

// Reads picture files one after another as ReadPictureFile does, keeping the file's bytes and,
// given the same out each time, the decoded pixels' memory from one picture to the next. A
// photo's megabytes are otherwise fresh memory each time: on Windows every large block is new
// pages, each one faulted in (under Wine, touched once more before a file is read into it).
class PictureFileReader {
  public:
    bool Read(const std::filesystem::path& file, TBitmap& out, std::string& why, int fitWidth = 0,
              int fitHeight = 0);

    // A picture file as a data set takes it: read (a large JPEG decoded at the size shown),
    // fitted into the question's picture area on the windows' colour. False, with the reason in
    // Russian (UTF-8), when it cannot be used, running out of memory included. What build and
    // the editor both do with a teacher's picture.
    bool Import(const std::filesystem::path& file, TBitmap& fitted, std::string& why);

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    TBitmap decoded_;  // Import's, before fitting
};

// The size FitPicture gives a width x height picture in the area: the tighter ratio, never up.
void FittedSize(int width, int height, int areaWidth, int areaHeight, int& fitWidth,
                int& fitHeight);

// The picture fitted into width x height as said above.
TBitmap FitPicture(const TBitmap& picture, int width, int height, std::uint32_t background);

// The picture as the data set's bitmap file: 24 bits per pixel, bottom-up, as the program reads.
std::string DataSetBitmap(const TBitmap& picture);

// The picture as a PNG file's bytes.
std::string EncodePng(const TBitmap& picture);

// The picture as a baseline JPEG file's bytes (stb_image_write), for tests and benchmarks.
std::string EncodeJpeg(const TBitmap& picture, int quality);

}  // namespace geotest
