#include "platform/PictureFiles.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Failure.h"
#include "platform/PictureParts.h"

// What a teacher's picture file becomes: its format known, checked whole and within the limits,
// then decoded by the project's BMP reader, libjpeg-turbo at a reduced scale, or stb_image, and
// turned upright. The parts are in platform/PictureParts.h.

namespace geotest {
namespace {

using namespace picture;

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

// The picture's size from its header (width, height), refused with the reason a teacher reads
// when stb cannot tell it, it is past the limits, or the file is cut short.
bool SizeWithin(std::string_view bytes, std::string_view source, Format format, bool whole,
                int& width, int& height, std::string& why) {
    if (!StbSize(source, width, height)) {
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

}  // namespace

bool DecodePicture(std::string_view bytes, std::uint32_t background, TBitmap& out, std::string& why,
                   int fitWidth, int fitHeight) {
    const Format format = FormatOf(bytes.substr(0, 16));
    if (format == Format::None) {
        why = NotAPicture(bytes.substr(0, 16));
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        why = TooBigFile();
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
    int width = 0, height = 0;
    if (!SizeWithin(bytes, source, format, whole, width, height, why)) return false;
    const int orientation = ExifOrientation(exif);
    if (const unsigned denominator =
            DctDenominator(width, height, orientation, fitWidth, fitHeight);
        format == Format::Jpeg && denominator > 1) {
        // Straight into out, whose memory a caller reading many photos keeps.
        if (DecodeJpegScaled(bytes, denominator, out)) {
            out = Oriented(std::move(out), orientation);
            return true;
        }
    }
    TBitmap decoded;
    if (!DecodeWithStb(source, background, decoded)) {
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
        why = ec ? "файл не читается" : TooBigFile();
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

}  // namespace geotest
