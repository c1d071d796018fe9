#pragma once
// Windows-1251, the single-byte code page of every text the program reads, shows and compares.
// Byte 98 (hex) has no character and decodes to U+FFFD; characters outside the code page
// encode to "?".

#include <string>
#include <string_view>

namespace geotest {

// The character of one byte; 0xFFFD for the unassigned byte 0x98.
char32_t Cp1251ToUnicode(unsigned char byte);

// The byte of one character, or '?' when the code page has none.
char Cp1251FromUnicode(char32_t ch);

// Whether the code page has a byte for the character (U+FFFD, which byte 98 decodes to, has none).
bool InCp1251(char32_t ch);

std::string Cp1251ToUtf8(std::string_view text);

// Malformed UTF-8 sequences become "?" as well.
std::string Utf8ToCp1251(std::string_view text);

// Windows-1251 as wide characters (UTF-16 on Windows) and back; what Windows-1251 cannot hold
// becomes "?".
std::wstring Cp1251ToWide(std::string_view text);
std::string WideToCp1251(std::wstring_view text);

// The UTF-8 bytes of one character.
std::string EncodeUtf8(char32_t cp);

// Decodes the UTF-8 sequence at text[pos] into cp; returns its length in bytes, or 0 when it is
// not well-formed (overlong, a surrogate, past U+10FFFF, cut short).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp);

// Calls each(cp, length) for every character of UTF-8 text in order. A byte that starts no
// well-formed sequence goes alone, as cp = BadUtf8Byte + the byte: beyond Unicode, so it never
// equals a real character.
inline constexpr char32_t BadUtf8Byte = 0x110000;
template <class Each>
void ForEachUtf8(std::string_view text, Each each) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(text, pos, cp);
        if (len == 0) {
            cp = BadUtf8Byte + static_cast<unsigned char>(text[pos]);
            len = 1;
        }
        each(cp, len);
        pos += len;
    }
}

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// Whether a file meant to be Windows-1251 was saved as UTF-8 instead: well-formed UTF-8 with a
// byte above 127 (any script, emoji too), unless it also reads as plausible Windows-1251 text
// while its UTF-8 reading is implausible. Russian text in Windows-1251 is almost never
// well-formed UTF-8; when it is (a letter directly before "»", say), its UTF-8 reading falls on
// control characters or far scripts, which is how the two are told apart.
bool LooksLikeUtf8(std::string_view text);

// How a file meant to be Windows-1251 was saved: as meant; as UTF-8 (LooksLikeUtf8); as UTF-8
// that is damaged (a stray byte, a character cut short) but is UTF-8 in nearly all its bytes
// beyond ASCII, which Windows-1251 Russian never is; as UTF-16 (Notepad's "Unicode"), with a
// byte-order mark or with the zero or 0x04 high bytes of Latin and Cyrillic text (pairs of zero
// bytes, which pad a file in any encoding, are left out of that count); as Windows-1251 after a
// UTF-8 byte-order mark (an editor that adds the mark to whatever it saves: the pupil sees «п»ї»
// first); or in KOI8-R or CP866, told by the frequencies of its letters (RussianCodePages.h).
enum class SavedAs {
    Windows1251,
    Utf8,
    DamagedUtf8,
    Utf16,
    Windows1251AfterUtf8Mark,
    Koi8r,
    Cp866
};
SavedAs GuessSavedAs(std::string_view bytes);

// The text of a file saved as saved, in Windows-1251 (a byte-order mark dropped); false when it
// holds a character Windows-1251 has no place for, is not well-formed, or is damaged UTF-8,
// whose broken bytes cannot be told.
bool ToWindows1251(std::string_view bytes, SavedAs saved, std::string& out);

// A UTF-16 file's text (little- or big-endian, its byte-order mark dropped) as UTF-8; false when
// it is not well-formed UTF-16.
bool Utf16ToUtf8(std::string_view bytes, std::string& out);

}  // namespace geotest
