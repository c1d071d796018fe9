#pragma once
// Our reader of Windows bitmap (BMP) files into 32-bit pixels.
//
// Reads header variants of 12 (OS/2 1.x), 16 and 64 (OS/2 2.x), 40, 52, 56, 108 and 124 bytes;
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4, bit fields and alpha bit
// fields; bottom-up and top-down rows. The alpha channel is ignored: every pixel is opaque.
// Pixels that the file does not give (data that ends early, RLE skips, palette indices past
// the palette) are black. Only the content decides, never the file's name.
//
// Failures are Failure exceptions with the class library's messages:
//  - "Stream read error": shorter than the 14-byte file header, or a header or colour table
//    cut short;
//  - "Bitmap image is not valid": no "BM", planes not 1, or nothing a bitmap can be made of
//    (unknown header size or depth, a compression that cannot be drawn such as JPEG or PNG);
//  - "System Error.  Code: 12." + line break + the host's text, when the picture would need more
//    than MaxBitmapPixels pixels: far beyond any screen, so refused before allocating.
// A zero-byte file is no failure: the picture is empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geotest {

class ReadOnlyFile;

// 64 Mi pixels, 256 MiB decoded: an 8000 x 8000 photograph still fits.
inline constexpr std::uint64_t MaxBitmapPixels = std::uint64_t{1} << 26;

struct TBitmap {
    int Width = 0;  // 0 for an empty picture
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB, rows top to bottom
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Where the decoder reads from: a file or bytes in memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to size bytes at offset; returns how many it read (fewer only at the end).
    virtual std::size_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset) override;

  private:
    std::string_view bytes_;
};

// The picture's full size, whatever part of it is decoded.
struct TBitmapInfo {
    int Width = 0;
    int Height = 0;
    // Rows the file's pixel data covers in full: Height for a whole file, fewer for one cut
    // short (whose missing rows show black).
    int RowsGiven = 0;
};

// Decodes the whole picture.
TBitmap DecodeBitmap(ByteSource& source);
TBitmap DecodeBitmap(std::string_view bytes);

// Decodes only the top-left maxWidth x maxHeight part, reading no more of the file than that
// part needs where the format allows; every failure the whole file would give is still given.
// info, when given, receives the picture's full size.
TBitmap DecodeBitmapClipped(ByteSource& source, int maxWidth, int maxHeight,
                            TBitmapInfo* info = nullptr);

// Opens a formed path ("Pic\Pic 1.Bmp") and decodes its top-left part; a file that cannot be
// opened fails with "Cannot open file "<path>". <host text>", a read error with
// "Stream read error".
TBitmap LoadBitmapFile(std::string_view formedPath, int maxWidth, int maxHeight,
                       TBitmapInfo* info = nullptr);
// The same through a file already open (a read error fails with "Stream read error").
TBitmap LoadBitmapFile(ReadOnlyFile& file, int maxWidth, int maxHeight,
                       TBitmapInfo* info = nullptr);

// Reads what DecodeBitmapClipped and LoadBitmapFile read and fails as they do, keeping no pixels:
// the full size and rows given of a picture that is to be checked, not shown.
TBitmapInfo InspectBitmap(ByteSource& source, int maxWidth, int maxHeight);
TBitmapInfo InspectBitmapFile(ReadOnlyFile& file, int maxWidth, int maxHeight);

// The same for a host path, whole picture.
TBitmap LoadBitmapHostFile(const std::string& hostPath);

}  // namespace geotest
