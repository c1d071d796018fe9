#include "platform/PictureFiles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/Failure.h"

#if GEOTEST_HAVE_LIBJPEG
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#endif

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 30000
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wcast-align"
#endif
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace geotest {
namespace {

// A picture file larger than this is no picture for the test (a camera's largest is ~30 MB).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
// No side longer than stb_image takes.
constexpr long long kMaxSide = STBI_MAX_DIMENSIONS;

enum class Format { None, Png, Jpeg, Gif, Bmp };

const char* FormatName(Format format) {
    switch (format) {
        case Format::Png:
            return "PNG";
        case Format::Jpeg:
            return "JPEG";
        case Format::Gif:
            return "GIF";
        case Format::Bmp:
            return "BMP";
        case Format::None:
            break;
    }
    return "";
}

// The format by the file's first bytes; the name never decides.
Format FormatOf(std::string_view head) {
    if (head.starts_with("\x89PNG\r\n\x1A\n")) return Format::Png;
    if (head.starts_with("\xFF\xD8\xFF")) return Format::Jpeg;
    if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return Format::Gif;
    if (head.starts_with("BM")) return Format::Bmp;
    return Format::None;
}

// Why a file that is none of the four is refused, naming what it looks like where a teacher
// may have one.
std::string NotAPicture(std::string_view head) {
    std::string why = "это не рисунок PNG, JPEG, GIF или BMP";
    const auto at = [&](std::size_t offset, std::string_view text) {
        return head.size() >= offset + text.size() && head.substr(offset, text.size()) == text;
    };
    if (head.empty()) return "файл пуст";
    if (at(4, "ftypheic") || at(4, "ftypheix") || at(4, "ftypmif1") || at(4, "ftypavif"))
        return why + " (похоже на снимок HEIC/AVIF с телефона): сохраните его как JPEG";
    if (at(0, "RIFF") && at(8, "WEBP")) return why + " (похоже на WebP): сохраните его как PNG";
    if (at(0, "II*") || at(0, "MM\0*")) return why + " (похоже на TIFF): сохраните его как PNG";
    return why;
}

std::uint32_t Blend(const unsigned char* rgba, std::uint32_t background) {
    const unsigned alpha = rgba[3];
    std::uint32_t out = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {
        const unsigned under = (background >> (16 - 8 * channel)) & 0xFF;
        const unsigned value = (rgba[channel] * alpha + under * (255 - alpha) + 127) / 255;
        out |= static_cast<std::uint32_t>(value) << (16 - 8 * channel);
    }
    return out;
}

unsigned Be16(std::string_view b, std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) << 8 |
                                 static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t Be32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(Be16(b, at)) << 16 | Be16(b, at + 2);
}

// JPEG: the segments up to the first scan, which must be followed by an end-of-image marker (in
// the scan's data a 0xFF byte is always followed by 0 or a restart marker, so 0xFF 0xD9 is the
// real end). exif receives the first Exif segment's TIFF data.
bool JpegWhole(std::string_view b, std::string_view& exif) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return false;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = Be16(b, at + 2);
        if (marker == 0xE1 && exif.empty() && length >= 8 && at + 2 + length <= b.size() &&
            b.substr(at + 4, 6) == std::string_view("Exif\0\0", 6))
            exif = b.substr(at + 10, length - 8);
        if (marker == 0xDA) return b.find("\xFF\xD9", at + 2 + length) != std::string_view::npos;
        at += 2 + length;
    }
    return false;
}

// PNG: every chunk whole up to IEND. exif receives an eXIf chunk's data.
bool PngWhole(std::string_view b, std::string_view& exif) {
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint64_t length = Be32(b, at);
        const std::string_view type = b.substr(at + 4, 4);
        if (at + 12 + length > b.size()) return false;
        if (type == "eXIf") exif = b.substr(at + 8, static_cast<std::size_t>(length));
        if (type == "IEND") return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// GIF: blocks up to the end of the first image's data.
bool GifWhole(std::string_view b) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(b[at]); };
    const auto table = [&](unsigned flags) {
        return flags & 0x80 ? std::size_t{3} << ((flags & 7) + 1) : std::size_t{0};
    };
    const auto subBlocks = [&](std::size_t& at) {  // false when the data ends first
        while (at < b.size()) {
            const std::size_t n = byte(at);
            at += 1 + n;
            if (n == 0) return at <= b.size();
        }
        return false;
    };
    if (b.size() < 13) return false;
    std::size_t at = 13 + table(byte(10));
    while (at < b.size()) {
        const unsigned kind = byte(at);
        if (kind == 0x21) {  // extension: label, then sub-blocks
            at += 2;
            if (!subBlocks(at)) return false;
        } else if (kind == 0x2C) {  // image: descriptor, colour table, code size, data
            if (at + 10 > b.size()) return false;
            at += 10 + table(byte(at + 9)) + 1;
            return subBlocks(at);
        } else {
            return false;
        }
    }
    return false;
}

// The size a PNG, GIF or JPEG file's header states. stb_image probes every format when its
// probe fails, so its own reason ("too large") is lost by then.
bool StatedSize(std::string_view b, Format format, long long& width, long long& height) {
    if (format == Format::Png && b.size() >= 24) {
        width = Be32(b, 16), height = Be32(b, 20);
        return true;
    }
    if (format == Format::Gif && b.size() >= 10) {
        const auto le16 = [&](std::size_t at) {
            return Be16(b, at) >> 8 | (Be16(b, at) & 0xFF) << 8;
        };
        width = le16(6), height = le16(8);
        return true;
    }
    if (format != Format::Jpeg) return false;
    for (std::size_t at = 2; at + 9 <= b.size();) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return false;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC)
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            height = Be16(b, at + 5), width = Be16(b, at + 7);
            return true;
        }
        if (marker == 0xDA) return false;
        at += 2 + Be16(b, at + 2);
    }
    return false;
}

// The EXIF orientation (1..8) in TIFF-structured data; 1 when absent or unreadable.
int ExifOrientation(std::string_view tiff) {
    if (tiff.size() < 8) return 1;
    const bool little = tiff.starts_with("II");
    if (!little && !tiff.starts_with("MM")) return 1;
    const auto u16 = [&](std::size_t at) -> unsigned {
        const auto lo = static_cast<unsigned char>(tiff[at + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(tiff[at + (little ? 1 : 0)]);
        return static_cast<unsigned>(hi << 8 | lo);
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16
                      : static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    };
    const std::uint32_t ifd = u32(4);
    if (ifd > tiff.size() - 2) return 1;
    const unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{12} * i;
        if (entry + 12 > tiff.size()) return 1;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// The picture turned as a camera's orientation tag says it was held.
TBitmap Oriented(TBitmap in, int orientation) {
    if (orientation <= 1) return in;
    const bool swaps = orientation >= 5;
    const int w = in.Width, h = in.Height;
    TBitmap out{swaps ? h : w, swaps ? w : h, std::vector<std::uint32_t>(in.Pixels.size())};
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                default:
                    sx = w - 1 - y, sy = x;
                    break;  // 8
            }
            out.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) +
                       static_cast<std::size_t>(x)] = in.At(sx, sy);
        }
    }
    return out;
}

std::string TooLarge(long long width, long long height) {
    return "рисунок " + std::to_string(width) + "×" + std::to_string(height) +
           " больше предела в 64 мегапикселя (например, 8192×8192): уменьшите его";
}

std::string TooWide() {
    return "рисунок шире или выше " + std::to_string(kMaxSide) + " точек: уменьшите его";
}

std::string CutShort(Format format) {
    return std::string("файл ") + FormatName(format) +
           " обрывается раньше конца рисунка (повреждён или скопирован не до конца)";
}

bool DecodeBmp(std::string_view bytes, TBitmap& out, std::string& why) {
    try {
        MemorySource source(bytes);
        TBitmapInfo info;
        out = DecodeBitmapClipped(source, 1 << 30, 1 << 30, &info);
        if (info.RowsGiven < info.Height) {
            why = CutShort(Format::Bmp) + ": в нём " + std::to_string(info.RowsGiven) + " из " +
                  std::to_string(info.Height) + " строк";
            return false;
        }
        return true;
    } catch (const Failure& failure) {
        const std::string text = failure.what();
        if (text.starts_with("Stream read error"))
            why = "файл BMP обрывается в заголовке или палитре";
        else if (text.starts_with("System Error"))
            why =
                "рисунок BMP больше предела в 64 мегапикселя (например, 8192×8192): уменьшите его";
        else
            why =
                "файл BMP неверного вида: такой заголовок, глубину цвета или сжатие программа "
                "не показывает; сохраните рисунок заново как PNG";
        return false;
    }
}

// stb_image's short reasons, as a teacher reads them.
std::string StbWhy(Format format) {
    const std::string reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
    if (reason == "outofmem") return "не хватает памяти, чтобы прочитать рисунок";
    if (reason == "too large") return TooWide();
    return std::string("файл ") + FormatName(format) +
           " повреждён или в нём то, чего программа не читает (" +
           (reason.empty() ? "ошибка без описания" : reason) + "); сохраните рисунок заново";
}

#if GEOTEST_HAVE_LIBJPEG
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// Decodes a JPEG at 1/denominator of its size by libjpeg-turbo's DCT scaling. False when
// libjpeg refuses it or its colours are CMYK (the caller then decodes it whole, as before). Only
// trivially destroyed objects live between setjmp and a longjmp back to it.
bool DecodeJpegScaled(std::string_view bytes, unsigned denominator, TBitmap& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->back, 1);
    };
    errors.manager.output_message = [](j_common_ptr) {};  // warnings: nothing printed
    jpeg_create_decompress(&info);
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    // The row buffer and the pixels are filled as they are made, never zeroed first: libjpeg
    // owns the row (its allocator is freed with it), and the pixels only grow.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    out.Width = static_cast<int>(info.output_width);
    out.Height = static_cast<int>(info.output_height);
    out.Pixels.clear();
    out.Pixels.reserve(std::size_t{info.output_width} * info.output_height);
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        const unsigned char* rgb = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, rgb += 3) {
            out.Pixels.push_back(0xFF000000u | std::uint32_t{rgb[0]} << 16 |
                                 std::uint32_t{rgb[1]} << 8 | rgb[2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
#endif

// The DCT scale's denominator for a width x height JPEG turned by orientation and fitted into
// fitWidth x fitHeight: the largest of 8, 4 and 2 whose scaled picture still covers twice the
// fitted size (so area averaging still has detail to average, as ImageMagick's jpeg:size does),
// else 1.
unsigned DctDenominator(int width, int height, int orientation, int fitWidth, int fitHeight) {
    if (fitWidth <= 0 || fitHeight <= 0) return 1;
    // A quarter turn swaps the sides: fitted as it will stand, covered as it is stored.
    const bool turned = orientation >= 5;
    int shownWidth = 0, shownHeight = 0;
    FittedSize(turned ? height : width, turned ? width : height, fitWidth, fitHeight, shownWidth,
               shownHeight);
    const int w = turned ? shownHeight : shownWidth, h = turned ? shownWidth : shownHeight;
    for (const int d : {8, 4, 2}) {
        if ((width + d - 1) / d >= 2 * w && (height + d - 1) / d >= 2 * h)
            return static_cast<unsigned>(d);
    }
    return 1;
}

// The picture's size from its header (width, height), refused with the reason a teacher reads
// when stb cannot tell it, it is past the limits, or the file is cut short.
bool SizeWithin(std::string_view bytes, const stbi_uc* data, int size, Format format, bool whole,
                int& width, int& height, std::string& why) {
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        long long stated = 0, statedHeight = 0;
        if (!StatedSize(bytes, format, stated, statedHeight) ||
            (stated <= kMaxSide && statedHeight <= kMaxSide)) {
            why = whole ? StbWhy(format) : CutShort(format);
        } else {
            why = stated * statedHeight > static_cast<long long>(MaxBitmapPixels)
                      ? TooLarge(stated, statedHeight)
                      : TooWide();
        }
        return false;
    }
    if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
        MaxBitmapPixels) {
        why = TooLarge(width, height);
        return false;
    }
    // Each 8 x 8 block of a JPEG takes at least two bits (a DC code and an end-of-block code);
    // a file with less than one bit a block holds a header promising a picture it does not.
    const bool plausible =
        format != Format::Jpeg || bytes.size() * 512 >= static_cast<unsigned long long>(width) *
                                                            static_cast<unsigned long long>(height);
    if (!whole || !plausible) {
        why = CutShort(format);
        return false;
    }
    return true;
}

// The whole picture by stb, its transparency blended with background.
bool DecodeWithStb(const stbi_uc* data, int size, std::uint32_t background, TBitmap& out) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    out = TBitmap{width, height, {}};
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < out.Pixels.size(); ++i)
        out.Pixels[i] = Blend(pixels + 4 * i, background);
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool DecodePicture(std::string_view bytes, std::uint32_t background, TBitmap& out, std::string& why,
                   int fitWidth, int fitHeight) {
    const Format format = FormatOf(bytes.substr(0, 16));
    if (format == Format::None) {
        why = NotAPicture(bytes.substr(0, 16));
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        why = "файл больше 256 МБ: для теста нужен рисунок поменьше";
        return false;
    }
    if (format == Format::Bmp) return DecodeBmp(bytes, out, why);

    std::string_view exif;
    const bool whole = format == Format::Png    ? PngWhole(bytes, exif)
                       : format == Format::Jpeg ? JpegWhole(bytes, exif)
                                                : GifWhole(bytes);
    // A GIF's first frame may cover only part of its screen: the rest is left transparent (so
    // the windows' colour), not painted in the GIF's background colour.
    std::string gif;
    if (format == Format::Gif) {
        gif.assign(bytes);
        gif[11] = '\0';
    }
    const std::string_view source = format == Format::Gif ? std::string_view(gif) : bytes;
    const auto* data = reinterpret_cast<const stbi_uc*>(source.data());
    const int size = static_cast<int>(source.size());
    int width = 0, height = 0;
    if (!SizeWithin(bytes, data, size, format, whole, width, height, why)) return false;
    const int orientation = ExifOrientation(exif);
#if GEOTEST_HAVE_LIBJPEG
    if (const unsigned denominator =
            DctDenominator(width, height, orientation, fitWidth, fitHeight);
        format == Format::Jpeg && denominator > 1) {
        // Straight into out, whose memory a caller reading many photos keeps.
        if (DecodeJpegScaled(bytes, denominator, out)) {
            out = Oriented(std::move(out), orientation);
            return true;
        }
    }
#else
    (void)fitWidth, (void)fitHeight;
#endif
    TBitmap decoded;
    if (!DecodeWithStb(data, size, background, decoded)) {
        why = StbWhy(format);
        return false;
    }
    out = Oriented(std::move(decoded), orientation);
    return true;
}

bool ReadPictureFile(const std::filesystem::path& file, TBitmap& out, std::string& why,
                     int fitWidth, int fitHeight) {
    return PictureFileReader().Read(file, out, why, fitWidth, fitHeight);
}

bool PictureFileReader::Read(const std::filesystem::path& file, TBitmap& out, std::string& why,
                             int fitWidth, int fitHeight) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "файл не найден";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    const std::string_view start(head, static_cast<std::size_t>(in.gcount()));
    if (FormatOf(start) == Format::None) {
        why = NotAPicture(start);
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        why = ec ? "файл не читается" : "файл больше 256 МБ: для теста нужен рисунок поменьше";
        return false;
    }
    if (capacity_ < size) {
        // Not zeroed first: a photo's megabytes would be written twice.
        bytes_.reset(), capacity_ = 0;  // the old block freed first; none if this one fails
        bytes_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
        capacity_ = static_cast<std::size_t>(size);
    }
    in.seekg(0);
    in.read(bytes_.get(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        why = "файл не читается";
        return false;
    }
    return DecodePicture(std::string_view(bytes_.get(), static_cast<std::size_t>(size)),
                         PictureBackground, out, why, fitWidth, fitHeight);
}

namespace {

// For each of n target pixels, the source pixels of a line of `from` it covers and how much of
// each (a fraction at either end): exact area averaging, so fine patterns leave no moiré.
struct Span {
    int First = 0;
    std::vector<double> Weights;  // sum 1
};

std::vector<Span> Spans(int from, int n) {
    std::vector<Span> spans(static_cast<std::size_t>(n));
    const double scale = static_cast<double>(from) / n;
    for (int i = 0; i < n; ++i) {
        const double a = i * scale, b = (i + 1) * scale;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.First = static_cast<int>(a);
        const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int s = span.First; s <= last; ++s)
            span.Weights.push_back((std::min<double>(b, s + 1) - std::max<double>(a, s)) / scale);
    }
    return spans;
}

}  // namespace

void FittedSize(int width, int height, int areaWidth, int areaHeight, int& fitWidth,
                int& fitHeight) {
    // Scaled down by the tighter of the two ratios, never up.
    int w = width, h = height;
    if (w > areaWidth || h > areaHeight) {
        if (static_cast<long long>(w) * areaHeight > static_cast<long long>(h) * areaWidth) {
            h = std::max(1, static_cast<int>((static_cast<long long>(h) * areaWidth + w / 2) / w));
            w = areaWidth;
        } else {
            w = std::max(1, static_cast<int>((static_cast<long long>(w) * areaHeight + h / 2) / h));
            h = areaHeight;
        }
    }
    fitWidth = w, fitHeight = h;
}

TBitmap FitPicture(const TBitmap& picture, int width, int height, std::uint32_t background) {
    TBitmap out{width, height,
                std::vector<std::uint32_t>(
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    0xFF000000u | background)};
    if (picture.Width <= 0 || picture.Height <= 0) return out;
    int w = 0, h = 0;
    FittedSize(picture.Width, picture.Height, width, height, w, h);
    // Across each row first, then down each column: a source row's sums across are made once,
    // when the first output row covering it needs them, and kept while the next one may too
    // (neighbouring output rows share at most their boundary row), so a photo's rows are never
    // all held at once.
    const std::vector<Span> across = Spans(picture.Width, w), down = Spans(picture.Height, h);
    std::vector<double> sums(static_cast<std::size_t>(w) * 3);
    int summed = -1;  // the source row whose sums across are in sums
    const auto sumsAcross = [&](int y) -> const std::vector<double>& {
        if (y == summed) return sums;
        for (int x = 0; x < w; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            double r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < span.Weights.size(); ++k) {
                const std::uint32_t p = picture.At(span.First + static_cast<int>(k), y);
                r += span.Weights[k] * ((p >> 16) & 0xFF);
                g += span.Weights[k] * ((p >> 8) & 0xFF);
                b += span.Weights[k] * (p & 0xFF);
            }
            double* sum = &sums[static_cast<std::size_t>(x) * 3];
            sum[0] = r, sum[1] = g, sum[2] = b;
        }
        summed = y;
        return sums;
    };
    std::vector<double> column(static_cast<std::size_t>(w) * 3);
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < h; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        std::fill(column.begin(), column.end(), 0.0);
        for (std::size_t k = 0; k < span.Weights.size(); ++k) {
            const std::vector<double>& row = sumsAcross(span.First + static_cast<int>(k));
            for (std::size_t i = 0; i < column.size(); ++i) column[i] += span.Weights[k] * row[i];
        }
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const double sum =
                    column[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)];
                const auto value = static_cast<std::uint32_t>(std::clamp(sum + 0.5, 0.0, 255.0));
                pixel |= value << (16 - 8 * c);
            }
            out.Pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(left + x)] = pixel;
        }
    }
    return out;
}

namespace {

// A picture's pixels as 8-bit RGB, and stb_image_write's output appended to a string.
std::vector<unsigned char> Rgb(const TBitmap& picture) {
    std::vector<unsigned char> rgb;
    rgb.reserve(picture.Pixels.size() * 3);
    for (const std::uint32_t p : picture.Pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    return rgb;
}

void AppendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string EncodePng(const TBitmap& picture) {
    std::string out;
    stbi_write_png_to_func(AppendTo, &out, picture.Width, picture.Height, 3, Rgb(picture).data(),
                           picture.Width * 3);
    return out;
}

std::string EncodeJpeg(const TBitmap& picture, int quality) {
    std::string out;
    stbi_write_jpg_to_func(AppendTo, &out, picture.Width, picture.Height, 3, Rgb(picture).data(),
                           quality);
    return out;
}

}  // namespace geotest
