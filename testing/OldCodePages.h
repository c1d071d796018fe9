#pragma once
// Russian text as old DOS and Linux editors saved it, KOI8-R and CP866, made from UTF-8 by the
// tests' own letter tables (not the code's): KOI8-R by its letter order, CP866 by its two runs.
// Characters beyond the Russian letters are kept as Windows-1251 has them.

#include <string>

#include "platform/Cp1251.h"

namespace geotest::testing {

inline std::string InOldCodePage(const std::string& utf8, bool koi8r) {
    static const std::u32string kKoi8rOrder = U"юабцдефгхийклмнопярстужвьызшэщчъ";
    std::string out;
    for (const char c : Utf8ToCp1251(utf8)) {
        const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
        const bool capital = cp >= U'А' && cp <= U'Я';
        const char32_t small = capital ? cp + 0x20 : cp;
        if (small < U'а' || small > U'я') {
            out += c;
        } else if (koi8r) {
            out += static_cast<char>((capital ? 0xE0 : 0xC0) + kKoi8rOrder.find(small));
        } else if (capital || small <= U'п') {
            out += static_cast<char>(0x80 + (cp - U'А'));
        } else {
            out += static_cast<char>(0xE0 + (small - U'р'));
        }
    }
    return out;
}

inline std::string Koi8r(const std::string& utf8) {
    return InOldCodePage(utf8, true);
}

inline std::string Cp866(const std::string& utf8) {
    return InOldCodePage(utf8, false);
}

}  // namespace geotest::testing
