#pragma once
// The parts of the picture import (platform/PictureFiles.h), a file each, for platform/Picture*.cpp
// only: what a file is and whether it is whole (PictureFormats.cpp), the camera's orientation
// (PictureExif.cpp), libjpeg-turbo's scaled decoding (PictureJpeg.cpp), stb_image's decoding and
// the encoders (PictureStb.cpp), fitting into the area (PictureFit.cpp). A new format is a
// Format, its first bytes in FormatOf, its name in FormatName and its decoder.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace geotest::picture {

// A picture file larger than this is no picture for the test (a camera's largest is ~30 MB).
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
// No side longer than stb_image takes (its STBI_MAX_DIMENSIONS).
inline constexpr long long kMaxSide = 30000;

enum class Format { None, Png, Jpeg, Gif, Bmp };

// PictureFormats.cpp: the format by the first bytes, the containers walked, the reasons.
const char* FormatName(Format format);
std::string KnownFormats();
Format FormatOf(std::string_view head);
std::string NotAPicture(std::string_view head);
bool JpegWhole(std::string_view b, std::string_view& exif);
bool PngWhole(std::string_view b, std::string_view& exif);
bool GifWhole(std::string_view b);
bool StatedSize(std::string_view b, Format format, long long& width, long long& height);
std::string TooLarge(long long width, long long height);
std::string TooWide();
std::string CutShort(Format format);
std::string TooBigFile();

// PictureExif.cpp
int ExifOrientation(std::string_view tiff);
TBitmap Oriented(TBitmap in, int orientation);

// PictureJpeg.cpp
bool DecodeJpegScaled(std::string_view bytes, unsigned denominator, TBitmap& out);
unsigned DctDenominator(int width, int height, int orientation, int fitWidth, int fitHeight);

// PictureStb.cpp: the size stb_image reads from the header; the whole picture, its transparency
// laid on background; stb_image's reason for the last failure, as a teacher reads it.
bool StbSize(std::string_view bytes, int& width, int& height);
bool DecodeWithStb(std::string_view bytes, std::uint32_t background, TBitmap& out);
std::string StbWhy(Format format);

}  // namespace geotest::picture
