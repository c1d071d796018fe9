#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PictureParts.h"

namespace geotest::picture {
namespace {

unsigned Be16(std::string_view b, std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) << 8 |
                                 static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t Be32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(Be16(b, at)) << 16 | Be16(b, at + 2);
}

}  // namespace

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

// The formats read, as a teacher is told them: "PNG, JPEG, GIF или BMP".
std::string KnownFormats() {
    std::string names;
    for (const Format format : {Format::Png, Format::Jpeg, Format::Gif, Format::Bmp}) {
        if (!names.empty()) names += format == Format::Bmp ? " или " : ", ";
        names += FormatName(format);
    }
    return names;
}

std::string TooBigFile() {
    return "файл больше 256 МБ: для теста нужен рисунок поменьше";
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
    std::string why = "это не рисунок " + KnownFormats();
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

}  // namespace geotest::picture
