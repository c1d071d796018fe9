#include "platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostText.h"

namespace geotest {
namespace {

constexpr const char* kStreamReadError = "Stream read error";
constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kBlack = kOpaque;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

[[noreturn]] void StreamReadError() {
    throw Failure(kStreamReadError);
}
[[noreturn]] void NotValid() {
    throw Failure(kNotValid);
}

std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads exactly size bytes at offset, or fails with "Stream read error".
void ReadExactly(ByteSource& source, void* buffer, std::size_t size, std::uint64_t offset) {
    if (source.ReadAt(buffer, size, offset) != size) StreamReadError();
}

// One colour channel of a bit-field pixel, scaled so that the mask's full value is 255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
    }
    std::uint32_t Scale(std::uint32_t pixel) const {
        if (max == 0) return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

struct Header {
    std::uint64_t fileSize = 0;
    std::uint32_t offBits = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive; topDown tells the order
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<Channel, 3> channels;
    std::vector<std::uint32_t> palette;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;
};

// The file header and the information header's fields, in either header family; info receives
// the information header's bytes.
Header ReadFields(ByteSource& source, unsigned char (&info)[124], int& planes) {
    Header h;
    h.fileSize = source.Size();
    unsigned char fileHeader[14];
    ReadExactly(source, fileHeader, sizeof fileHeader, 0);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') NotValid();
    h.offBits = U32(fileHeader + 10);

    ReadExactly(source, info, 4, 14);
    h.headerSize = U32(info);
    switch (h.headerSize) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124:
            break;
        default:
            NotValid();
    }
    ReadExactly(source, info + 4, h.headerSize - 4, 18);
    if (h.headerSize == 12) {  // OS/2 1.x: 16-bit fields
        h.width = U16(info + 4);
        h.height = static_cast<std::int16_t>(U16(info + 6));
        planes = U16(info + 8);
        h.bpp = U16(info + 10);
    } else {
        h.width = static_cast<std::int32_t>(U32(info + 4));
        h.height = static_cast<std::int32_t>(U32(info + 8));
        planes = U16(info + 12);
        h.bpp = U16(info + 14);
        if (h.headerSize >= 20) h.compression = U32(info + 16);
        if (h.headerSize >= 36) h.colorsUsed = U32(info + 32);
    }
    return h;
}

// Refuses what no bitmap can be made of, and a picture too large to hold; makes the height
// positive.
void Validate(Header& h, int planes) {
    if (planes != 1) NotValid();
    switch (h.bpp) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            NotValid();
    }
    // OS/2 2.x gives compressions 3 and 4 other meanings (Huffman, RLE24): neither is drawn.
    const bool os2v2 = h.headerSize == 16 || h.headerSize == 64;
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (h.bpp != 8) NotValid();
            break;
        case kRle4:
            if (h.bpp != 4) NotValid();
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (os2v2 || (h.bpp != 16 && h.bpp != 32)) NotValid();
            break;
        default:
            NotValid();  // JPEG, PNG and unknown ones
    }
    if (h.height < 0) {
        if (h.compression == kRle8 || h.compression == kRle4) NotValid();
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height == 0) NotValid();
    if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height) >
        MaxBitmapPixels) {
        throw Failure("System Error.  Code: " + std::to_string(HostOutOfMemoryError()) + ".\n" +
                      HostErrorText(HostOutOfMemoryError()));
    }
}

// The channel masks: in the header from 52 bytes on, else right after a 40-byte header (next
// moves past them).
void ReadChannels(ByteSource& source, Header& h, const unsigned char* info, std::uint64_t& next) {
    std::array<std::uint32_t, 3> masks = {0x7C00, 0x03E0, 0x001F};
    if (h.bpp == 32) masks = {0xFF0000, 0x00FF00, 0x0000FF};
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        if (h.headerSize >= 52) {
            masks = {U32(info + 40), U32(info + 44), U32(info + 48)};
        } else {
            unsigned char extra[16];
            const std::size_t count = h.compression == kAlphaBitFields ? 16 : 12;
            ReadExactly(source, extra, count, next);
            masks = {U32(extra), U32(extra + 4), U32(extra + 8)};
            next += count;
        }
    }
    for (int c = 0; c < 3; ++c) h.channels[c] = Channel(masks[c]);
}

// The colour table of a picture of 8 bits or fewer (next moves past it).
void ReadPalette(ByteSource& source, Header& h, std::uint64_t& next) {
    if (h.bpp > 8) return;
    const bool os2v1 = h.headerSize == 12;
    const std::uint64_t entrySize = os2v1 ? 3 : 4;
    std::uint64_t count = std::uint64_t{1} << h.bpp;
    if (h.colorsUsed != 0) count = std::min<std::uint64_t>(count, h.colorsUsed);
    // OS/2 1.x has no colour count: a shorter table shows in the pixel data's offset.
    if (os2v1 && h.offBits > next && (h.offBits - next) / entrySize < count) {
        count = (h.offBits - next) / entrySize;
    }
    std::vector<unsigned char> table(count * entrySize);
    ReadExactly(source, table.data(), table.size(), next);
    h.palette.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned char* e = table.data() + i * entrySize;
        h.palette[i] = kOpaque | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0];
    }
    next += table.size();
}

// Read the headers → validate → read masks and palette → plan where the pixels lie.
Header ReadHeader(ByteSource& source) {
    unsigned char info[124] = {};
    int planes = 0;
    Header h = ReadFields(source, info, planes);
    Validate(h, planes);
    std::uint64_t next = 14 + h.headerSize;
    ReadChannels(source, h, info, next);
    ReadPalette(source, h, next);
    h.pixelOffset = h.offBits >= next ? h.offBits : next;
    h.stride = ((static_cast<std::uint64_t>(h.width) * h.bpp + 31) / 32) * 4;
    return h;
}

class PixelDecoder {
  public:
    explicit PixelDecoder(const Header& h) : h_(h) {
        // Indices past the palette are black.
        lut_.fill(kBlack);
        std::copy_n(h.palette.begin(), std::min<std::size_t>(h.palette.size(), lut_.size()),
                    lut_.begin());
        defaultMasks_ = h.channels[0].mask == 0xFF0000 && h.channels[1].mask == 0x00FF00 &&
                        h.channels[2].mask == 0x0000FF;
    }

    std::uint32_t Indexed(std::uint32_t index) const {
        return index < lut_.size() ? lut_[index] : kBlack;
    }

    std::uint32_t Fields(std::uint32_t pixel) const {
        return kOpaque | h_.channels[0].Scale(pixel) << 16 | h_.channels[1].Scale(pixel) << 8 |
               h_.channels[2].Scale(pixel);
    }

    // Decodes the first `count` pixels of a row from the `rowBytes` bytes that were read; pixels
    // whose bytes are missing stay as they are (black).
    void Row(const unsigned char* row, std::size_t rowBytes, int count, std::uint32_t* out) const {
        const int bpp = h_.bpp;
        const int whole = static_cast<int>(std::min<std::uint64_t>(count, rowBytes * 8 / bpp));
        switch (bpp) {
            case 8:
                for (int x = 0; x < whole; ++x) out[x] = lut_[row[x]];
                break;
            case 24:
                for (int x = 0; x < whole; ++x, row += 3) {
                    out[x] =
                        kOpaque | std::uint32_t{row[2]} << 16 | std::uint32_t{row[1]} << 8 | row[0];
                }
                break;
            case 32:
                for (int x = 0; x < whole; ++x, row += 4) {
                    out[x] = defaultMasks_ ? kOpaque | (U32(row) & 0xFFFFFF) : Fields(U32(row));
                }
                break;
            case 16:
                for (int x = 0; x < whole; ++x, row += 2) out[x] = Fields(U16(row));
                break;
            default: {  // 1, 2 and 4 bits, most significant first
                const unsigned mask = (1u << bpp) - 1;
                for (int x = 0; x < whole; ++x) {
                    const int bit = x * bpp;
                    out[x] = lut_[(row[bit / 8] >> (8 - bpp - bit % 8)) & mask];
                }
            }
        }
    }

  private:
    const Header& h_;
    std::array<std::uint32_t, 256> lut_;
    bool defaultMasks_ = false;
};

// Reads a byte stream from the source sequentially, in chunks.
class StreamReader {
  public:
    StreamReader(ByteSource& source, std::uint64_t offset) : source_(source), offset_(offset) {}
    // The next byte, or -1 at the end.
    int Next() {
        if (pos_ == end_) {
            end_ = source_.ReadAt(buffer_.data(), buffer_.size(), offset_);
            offset_ += end_;
            pos_ = 0;
            if (end_ == 0) return -1;
        }
        return buffer_[pos_++];
    }

  private:
    ByteSource& source_;
    std::uint64_t offset_;
    std::array<unsigned char, 64 * 1024> buffer_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// The part of the picture that is shown, and where its pixels go: nowhere when the file is only
// inspected (read as for showing, every failure given, no pixel kept).
struct Clip {
    int Width = 0;
    int Height = 0;
    std::uint32_t* Pixels = nullptr;
};

// Returns how many rows, from the bottom, the stream covers before it ends.
std::int64_t DecodeRle(ByteSource& source, const Header& h, const Clip& out) {
    const PixelDecoder decoder(h);
    StreamReader in(source, h.pixelOffset);
    const bool four = h.compression == kRle4;
    std::int64_t x = 0;
    std::int64_t y = 0;  // from the bottom
    const auto put = [&](std::uint32_t index) {
        if (out.Pixels && x < out.Width) {
            const std::int64_t row = h.height - 1 - y;
            if (row < out.Height)
                out.Pixels[static_cast<std::size_t>(row * out.Width + x)] = decoder.Indexed(index);
        }
        ++x;
    };
    while (y < h.height) {
        const int count = in.Next();
        const int value = in.Next();
        if (count < 0 || value < 0) return y;
        if (count > 0) {
            for (int i = 0; i < count && x < h.width; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap: the rest is meant to be blank
            return h.height;
        } else if (value == 2) {  // delta
            const int dx = in.Next();
            const int dy = in.Next();
            if (dx < 0 || dy < 0) return y;
            x += dx;
            y += dy;
        } else {  // absolute run, padded to a 16-bit boundary
            const int bytes = four ? (value + 1) / 2 : value;
            int byte = 0;
            for (int i = 0; i < value; ++i) {
                if (!four || i % 2 == 0) {
                    byte = in.Next();
                    if (byte < 0) return y;
                }
                if (x < h.width) put(four ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            if (bytes % 2 == 1 && in.Next() < 0) return y;
        }
    }
    return h.height;
}

void DecodeRows(ByteSource& source, const Header& h, const Clip& out) {
    const PixelDecoder decoder(h);
    const std::size_t needed =
        static_cast<std::size_t>((static_cast<std::uint64_t>(out.Width) * h.bpp + 7) / 8);
    // The shown rows lie together in the file. Where little of each row goes unused, read many
    // rows at once (a read per row costs more than the bytes); for very wide rows read only the
    // part of each that is shown.
    const bool batched = h.stride <= 4 * static_cast<std::uint64_t>(needed) + 64;
    const std::uint64_t rowsPerRead =
        batched ? std::clamp<std::uint64_t>((1u << 20) / h.stride, 1, std::max(out.Height, 1)) : 1;
    // Only the bytes read are looked at, so the buffer is not cleared first.
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(
        static_cast<std::size_t>(batched ? rowsPerRead * h.stride : needed));
    for (int first = 0; first < out.Height;) {
        // Output rows first..last come from file rows that are consecutive, in one order or the
        // other.
        const int last =
            static_cast<int>(std::min<std::uint64_t>(out.Height, first + rowsPerRead)) - 1;
        const std::uint64_t lowRow = h.topDown ? first : h.height - 1 - last;
        const std::uint64_t offset = h.pixelOffset + lowRow * h.stride;
        const std::size_t span =
            static_cast<std::size_t>(batched ? (last - first + 1) * h.stride : needed);
        const std::size_t got = offset < h.fileSize ? source.ReadAt(buffer.get(), span, offset) : 0;
        for (int y = first; out.Pixels && y <= last; ++y) {
            const std::uint64_t fileRow = h.topDown ? y : h.height - 1 - y;
            const std::uint64_t at = (fileRow - lowRow) * h.stride;
            const std::size_t have =
                got > at ? std::min<std::size_t>(needed, got - static_cast<std::size_t>(at)) : 0;
            decoder.Row(buffer.get() + at, have, out.Width,
                        out.Pixels + static_cast<std::size_t>(y) * out.Width);
        }
        first = last + 1;
    }
}

// Reads a file through an open handle; read errors fail as the stream would.
class FileSource : public ByteSource {
  public:
    explicit FileSource(ReadOnlyFile& file) : file_(file) {}
    std::uint64_t Size() const override { return file_.Size(); }
    std::size_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset) override {
        std::size_t done = 0;
        while (done < size) {
            int err = 0;
            const std::ptrdiff_t n =
                file_.ReadAt(static_cast<char*>(buffer) + done, size - done, offset + done, err);
            if (n < 0) StreamReadError();
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

  private:
    ReadOnlyFile& file_;
};

// Reads the top-left maxWidth x maxHeight part into out, or only reads it when out is null.
TBitmapInfo Decode(ByteSource& source, int maxWidth, int maxHeight, TBitmap* out) {
    if (source.Size() == 0) return {};
    const Header h = ReadHeader(source);
    TBitmapInfo info{static_cast<int>(h.width), static_cast<int>(h.height), 0};
    Clip clip;
    clip.Width = static_cast<int>(std::min<std::int64_t>(h.width, std::max(maxWidth, 0)));
    clip.Height = static_cast<int>(std::min<std::int64_t>(h.height, std::max(maxHeight, 0)));
    if (out) {
        out->Width = clip.Width;
        out->Height = clip.Height;
        out->Pixels.assign(static_cast<std::size_t>(clip.Width) * clip.Height, kBlack);
        clip.Pixels = out->Pixels.data();
    }
    std::int64_t given = 0;
    if (h.compression == kRle8 || h.compression == kRle4) {
        given = DecodeRle(source, h, clip);
    } else {
        DecodeRows(source, h, clip);
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(h.width) * h.bpp + 7) / 8;
        const std::uint64_t present = h.fileSize > h.pixelOffset ? h.fileSize - h.pixelOffset : 0;
        given = present < rowBytes ? 0
                                   : static_cast<std::int64_t>(std::min<std::uint64_t>(
                                         h.height, (present - rowBytes) / h.stride + 1));
    }
    info.RowsGiven = static_cast<int>(std::min<std::int64_t>(given, h.height));
    return info;
}

}  // namespace

std::size_t MemorySource::ReadAt(void* buffer, std::size_t size, std::uint64_t offset) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

TBitmap DecodeBitmapClipped(ByteSource& source, int maxWidth, int maxHeight, TBitmapInfo* info) {
    if (info) *info = {};
    TBitmap out;
    const TBitmapInfo read = Decode(source, maxWidth, maxHeight, &out);
    if (info) *info = read;
    return out;
}

TBitmapInfo InspectBitmap(ByteSource& source, int maxWidth, int maxHeight) {
    return Decode(source, maxWidth, maxHeight, nullptr);
}

TBitmap DecodeBitmap(ByteSource& source) {
    return DecodeBitmapClipped(source, 1 << 30, 1 << 30);
}

TBitmap DecodeBitmap(std::string_view bytes) {
    MemorySource source(bytes);
    return DecodeBitmap(source);
}

TBitmap LoadBitmapFile(std::string_view formedPath, int maxWidth, int maxHeight,
                       TBitmapInfo* info) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenFormed(formedPath, error)) throw Failure(CannotOpenMessage(error));
    return LoadBitmapFile(file, maxWidth, maxHeight, info);
}

TBitmap LoadBitmapFile(ReadOnlyFile& file, int maxWidth, int maxHeight, TBitmapInfo* info) {
    FileSource source(file);
    return DecodeBitmapClipped(source, maxWidth, maxHeight, info);
}

TBitmapInfo InspectBitmapFile(ReadOnlyFile& file, int maxWidth, int maxHeight) {
    FileSource source(file);
    return InspectBitmap(source, maxWidth, maxHeight);
}

TBitmap LoadBitmapHostFile(const std::string& hostPath) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(hostPath, error)) throw Failure(CannotOpenMessage(error));
    FileSource source(file);
    return DecodeBitmap(source);
}

}  // namespace geotest
