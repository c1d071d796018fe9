#pragma once
// The other single-byte code pages Russian text is found in: KOI8-R (old Linux and mail) and
// CP866 (DOS editors), and which of them, Windows-1251 included, a text's letters were written
// in. Russian letters are in every question, and their frequencies tell the three apart on a
// line or two: each reads the other two's letters as a jumble of rare letters, box drawing or
// Serbian and Ukrainian letters.

#include <string_view>

namespace geotest {

enum class RussianCodePage { Windows1251, Koi8r, Cp866 };

// The character of one byte in KOI8-R or CP866 (ASCII below 128).
char32_t Koi8rToUnicode(unsigned char byte);
char32_t Cp866ToUnicode(unsigned char byte);
char32_t CodePageToUnicode(RussianCodePage page, unsigned char byte);

// The code page the text's bytes above 127 most likely are. Windows-1251 unless another reads
// as Russian by a clear margin (a few words); bytes of ASCII only, or too few letters to tell,
// are Windows-1251.
RussianCodePage LikeliestRussianCodePage(std::string_view bytes);

}  // namespace geotest
