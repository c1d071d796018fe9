#include "platform/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/RussianCodePages.h"

namespace geotest {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Bytes 80..BF; C0..FF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string EncodeUtf8(char32_t cp) {
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > text.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kHighHalf[byte - 0x80];
}

char Cp1251FromUnicode(char32_t ch) {
    if (ch < 0x80) return static_cast<char>(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<char>(0xC0 + (ch - 0x0410));
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == ch && ch != 0xFFFD) return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool InCp1251(char32_t ch) {
    return ch == U'?' || Cp1251FromUnicode(ch) != '?';
}

std::wstring Cp1251ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char c : text)
        out += static_cast<wchar_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string WideToCp1251(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) out += Cp1251FromUnicode(static_cast<char32_t>(c));
    return out;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachUtf8(text, [&](char32_t cp, std::size_t) {
        out += cp >= BadUtf8Byte ? '?' : Cp1251FromUnicode(cp);
    });
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

namespace {

// Whether a Windows-1251 byte above 127 is usual in Russian text: a letter, or the punctuation
// a Russian text uses (« » — – № … „ “ ” ‘ ’, the no-break space, the degree sign).
bool UsualInRussianText(unsigned char byte) {
    if (byte >= 0xC0 || byte == 0xA8 || byte == 0xB8) return true;
    switch (byte) {
        case 0xAB:
        case 0xBB:
        case 0x96:
        case 0x97:
        case 0xB9:
        case 0x85:
        case 0x84:
        case 0x93:
        case 0x94:
        case 0x91:
        case 0x92:
        case 0xA0:
        case 0xB0:
            return true;
        default:
            return false;
    }
}

// Characters no text typed for a test holds: C1 controls, the scripts from Hebrew to NKo (where
// Windows-1251's Ц..Я before a punctuation byte land), private use, non-characters.
bool Unlikely(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x0590 && cp <= 0x07FF) ||
           (cp >= 0xE000 && cp <= 0xF8FF) || cp == 0xFFFE || cp == 0xFFFF;
}

// Windows-1251 Russian that is also well-formed UTF-8 in the commonest way: a one-letter word
// (В И К О Я, bytes that lead a UTF-8 pair) before a no-break space (a continuation byte), as
// typesetting puts it: "В\xA0G7". Its UTF-8 reading would be a Latin, Greek or NKo letter
// standing alone, with no other character beyond ASCII in the text. С and У are left out: as
// UTF-8 they read as Cyrillic letters (U+0460, U+04E0), and Russian in UTF-8 is always found.
bool OnlyOneLetterWordsBeforeNoBreakSpaces(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) continue;
        const bool word =
            byte == 0xC2 || byte == 0xC8 || byte == 0xCA || byte == 0xCE || byte == 0xDF;
        const bool alone =
            i == 0 || std::string_view(" \t\r\n(\"'-").find(text[i - 1]) != std::string_view::npos;
        if (!word || !alone || i + 1 >= text.size() || text[i + 1] != '\xA0') return false;
        ++i;
    }
    return true;
}

}  // namespace

bool LooksLikeUtf8(std::string_view text) {
    bool high = false;
    bool unlikely = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        if (len == 0) return false;
        high = high || cp > 0x7F;
        unlikely = unlikely || Unlikely(cp);
        pos += len;
    }
    if (!high) return false;
    if (text.starts_with(kUtf8Mark)) return true;
    if (OnlyOneLetterWordsBeforeNoBreakSpaces(text)) return false;
    if (!unlikely) return true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7F && !UsualInRussianText(byte)) return true;
    }
    return false;
}

namespace {

enum class Order { None, Little, Big };

// UTF-16's byte order, when the bytes are UTF-16.
Order Utf16Order(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return Order::Little;
    if (bytes.starts_with("\xFE\xFF")) return Order::Big;
    if (bytes.size() < 4) return Order::None;
    // Latin and Cyrillic text: every high byte 0x00 or 0x04, which Windows-1251 text never has
    // at every other byte. Pairs of zero bytes are no text in either: a Windows-1251 text padded
    // with zero bytes is not UTF-16.
    std::size_t pairs = 0, low = 0, high = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0') continue;
        ++pairs;
        low += bytes[i + 1] == '\0' || bytes[i + 1] == '\x04';
        high += bytes[i] == '\0' || bytes[i] == '\x04';
    }
    if (pairs < 2) return Order::None;
    if (low * 10 >= pairs * 9) return Order::Little;
    if (high * 10 >= pairs * 9) return Order::Big;
    return Order::None;
}

}  // namespace

bool Utf16ToUtf8(std::string_view bytes, std::string& out) {
    const Order order = Utf16Order(bytes);
    if (order == Order::None || bytes.size() % 2 != 0) return false;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return order == Order::Little ? char32_t{a} | char32_t{b} << 8
                                      : char32_t{b} | char32_t{a} << 8;
    };
    out.clear();
    std::size_t i = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ? 2 : 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return false;
            const char32_t next = unit(i + 2);
            if (next < 0xDC00 || next > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
            i += 2;
        }
        out += EncodeUtf8(cp);
    }
    return true;
}

SavedAs GuessSavedAs(std::string_view bytes) {
    if (Utf16Order(bytes) != Order::None) return SavedAs::Utf16;
    if (LooksLikeUtf8(bytes)) return SavedAs::Utf8;
    // Bytes beyond ASCII, and how many of them form well-formed UTF-8 sequences.
    std::size_t high = 0, inSequences = 0, pos = 0;
    while (pos < bytes.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(bytes, pos, cp);
        if (len > 1) inSequences += len;
        for (std::size_t i = pos; i < pos + std::max<std::size_t>(len, 1); ++i)
            high += static_cast<unsigned char>(bytes[i]) > 0x7F;
        pos += std::max<std::size_t>(len, 1);
    }
    if (inSequences < high && inSequences >= 4 && inSequences * 5 >= high * 4)
        return SavedAs::DamagedUtf8;
    if (bytes.starts_with(kUtf8Mark)) return SavedAs::Windows1251AfterUtf8Mark;
    switch (LikeliestRussianCodePage(bytes)) {
        case RussianCodePage::Koi8r:
            return SavedAs::Koi8r;
        case RussianCodePage::Cp866:
            return SavedAs::Cp866;
        case RussianCodePage::Windows1251:
            break;
    }
    return SavedAs::Windows1251;
}

bool ToWindows1251(std::string_view bytes, SavedAs saved, std::string& out) {
    std::string utf8;
    switch (saved) {
        case SavedAs::Windows1251:
            out = bytes;
            return true;
        case SavedAs::Windows1251AfterUtf8Mark:
            out = bytes.substr(kUtf8Mark.size());
            return true;
        case SavedAs::Koi8r:
        case SavedAs::Cp866:
            for (const char c : bytes) {
                const char32_t cp = CodePageToUnicode(
                    saved == SavedAs::Koi8r ? RussianCodePage::Koi8r : RussianCodePage::Cp866,
                    static_cast<unsigned char>(c));
                utf8 += EncodeUtf8(cp);
            }
            break;
        case SavedAs::Utf16:
            if (!Utf16ToUtf8(bytes, utf8)) return false;
            break;
        case SavedAs::Utf8:
            if (!IsValidUtf8(bytes)) return false;
            utf8 = bytes;
            break;
        case SavedAs::DamagedUtf8:
            return false;
    }
    if (utf8.starts_with(kUtf8Mark)) utf8.erase(0, kUtf8Mark.size());  // no place in Windows-1251
    out = Utf8ToCp1251(utf8);
    return Cp1251ToUtf8(out) == utf8;
}

}  // namespace geotest
