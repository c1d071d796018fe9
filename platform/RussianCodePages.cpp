#include "platform/RussianCodePages.h"

#include <array>
#include <cmath>

#include "platform/Cp1251.h"

namespace geotest {
namespace {

// KOI8-R bytes 80..BF: box drawing and symbols, with ё and Ё among them. C0..DF are the small
// letters in the order below, E0..FF their capitals.
constexpr std::array<char16_t, 64> kKoi8rHigh = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 98
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,  // A0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,  // A8
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,  // B0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,  // B8
};
constexpr std::u16string_view kKoi8rLetters = u"юабцдефгхийклмнопярстужвьызшэщчъ";

// CP866 bytes B0..DF (box drawing) and F0..FF; 80..AF are А..Я а..п, E0..EF р..я.
constexpr std::array<char16_t, 48> kCp866Graphics = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
};
constexpr std::array<char16_t, 16> kCp866Last = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// How often each small letter а..я stands in Russian text, per ten thousand letters; ё last.
constexpr std::array<int, 33> kLetterFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281, 473,
    547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,  201,  4,
};

// How likely a character is in a question text, as a natural logarithm: a Russian letter by its
// frequency (either case: a title in capitals is Russian too), the punctuation Russian texts
// use, then every other character far less.
double Weight(char32_t c) {
    static const auto kLetters = [] {
        std::array<double, 33> weights{};
        for (std::size_t i = 0; i < weights.size(); ++i)
            weights[i] = std::log(kLetterFrequency[i] / 10000.0);
        return weights;
    }();
    if (c >= 0x0410 && c <= 0x042F) return kLetters[c - 0x0410];
    if (c >= 0x0430 && c <= 0x044F) return kLetters[c - 0x0430];
    if (c == 0x0401 || c == 0x0451) return kLetters[32];
    switch (c) {
        case 0x00AB:  // « »
        case 0x00BB:
        case 0x2014:  // — –
        case 0x2013:
        case 0x2116:  // №
        case 0x2026:  // …
        case 0x201E:  // „ “ ”
        case 0x201C:
        case 0x201D:
        case 0x00A0:  // no-break space
        case 0x00B0:  // degree
            return std::log(0.02);
        default:
            return std::log(0.00001);
    }
}

bool IsRussianLetter(char32_t c) {
    return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

// A reading must beat Windows-1251 by this much (a likelihood ratio of e^12, a few words) and
// hold this many letters before a text is said to be in it.
constexpr double kMargin = 12.0;
constexpr int kFewestLetters = 8;

}  // namespace

char32_t Koi8rToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xC0) return kKoi8rHigh[byte - 0x80];
    if (byte < 0xE0) return kKoi8rLetters[byte - 0xC0];
    return kKoi8rLetters[byte - 0xE0] - 0x20;  // the capitals: а..я less 0x20 is А..Я
}

char32_t Cp866ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xB0) return 0x0410 + (byte - 0x80);
    if (byte < 0xE0) return kCp866Graphics[byte - 0xB0];
    if (byte < 0xF0) return 0x0440 + (byte - 0xE0);
    return kCp866Last[byte - 0xF0];
}

char32_t CodePageToUnicode(RussianCodePage page, unsigned char byte) {
    switch (page) {
        case RussianCodePage::Koi8r:
            return Koi8rToUnicode(byte);
        case RussianCodePage::Cp866:
            return Cp866ToUnicode(byte);
        case RussianCodePage::Windows1251:
            break;
    }
    return Cp1251ToUnicode(byte);
}

RussianCodePage LikeliestRussianCodePage(std::string_view bytes) {
    constexpr RussianCodePage kPages[] = {RussianCodePage::Windows1251, RussianCodePage::Koi8r,
                                          RussianCodePage::Cp866};
    double score[3] = {};
    int letters[3] = {};
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) continue;
        for (std::size_t p = 0; p < 3; ++p) {
            const char32_t c = CodePageToUnicode(kPages[p], byte);
            score[p] += Weight(c);
            letters[p] += IsRussianLetter(c);
        }
    }
    std::size_t best = 0;
    for (std::size_t p = 1; p < 3; ++p) {
        if (score[p] > score[best]) best = p;
    }
    if (best == 0 || score[best] - score[0] < kMargin || letters[best] < kFewestLetters)
        return RussianCodePage::Windows1251;
    return kPages[best];
}

}  // namespace geotest
