// Suite: Windows-1251 conversion, checked against the host's own converter (iconv, or Windows'
// code page tables).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <string>

#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/RussianCodePages.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/Utf16.h"

namespace geotest {
namespace {

using testing::PrintTo;

#ifdef _WIN32
// Converts one code page's bytes to another's through UTF-16; false when the host refuses them.
bool Iconv(const char* to, const char* from, std::string in, std::string& out) {
    const auto page = [](const char* name) -> UINT {
        const std::string page(name);
        return page == "CP1251" ? 1251 : page == "KOI8-R" ? 20866 : page == "CP866" ? 866 : CP_UTF8;
    };
    const int wide = ::MultiByteToWideChar(page(from), MB_ERR_INVALID_CHARS, in.data(),
                                           static_cast<int>(in.size()), nullptr, 0);
    if (wide <= 0) return false;
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(page(from), MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()),
                          text.data(), wide);
    // Windows' table gives the unassigned byte 0x98 a control character; iconv refuses it.
    if (page(from) == 1251 && text.find(L'\x98') != std::wstring::npos) return false;
    const int bytes =
        ::WideCharToMultiByte(page(to), 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    out.assign(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(page(to), 0, text.data(), wide, out.data(), bytes, nullptr, nullptr);
    return true;
}
#else
// Converts with iconv; returns false when iconv refuses the input.
bool Iconv(const char* to, const char* from, std::string in, std::string& out) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(in.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return false;
    out.resize(out.size() - outLeft);
    return true;
}
#endif

// UTF-8 text in another code page, as the host converts it ("" when it refuses).
std::string In(const char* page, const std::string& utf8) {
    std::string out;
    return Iconv(page, "UTF-8", utf8, out) ? out : std::string();
}

TEST(Cp1251, EveryByteDecodesAsIconvDoes) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string expected;
        if (!Iconv("UTF-8", "CP1251", byte, expected)) {
            EXPECT_EQ(b, 0x98) << "iconv refuses byte " << b;
            EXPECT_EQ(Cp1251ToUtf8(byte), "\xEF\xBF\xBD");  // U+FFFD
            continue;
        }
        EXPECT_EQ(Cp1251ToUtf8(byte), expected) << "byte " << b;
        EXPECT_EQ(Utf8ToCp1251(expected), byte) << "byte " << b;
    }
}

// The Windows backend's text: every byte to its wide character and back, what has no byte "?".
TEST(Cp1251, WideTextOfEveryByte) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const std::wstring wide = Cp1251ToWide(bytes);
    ASSERT_EQ(wide.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(static_cast<char32_t>(wide[b]), Cp1251ToUnicode(static_cast<unsigned char>(b)))
            << "byte " << b;
    }
    std::string back = bytes;
    back[0x98] = '?';  // its U+FFFD has no byte
    EXPECT_EQ(WideToCp1251(wide), back);
    EXPECT_EQ(WideToCp1251(L"\u00E9\u4E16"), "??");
}

TEST(Cp1251, LettersOfTheOptions) {
    EXPECT_EQ(Utf8ToCp1251("АБВГДЕЖЗИЙК"), "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA");
    EXPECT_EQ(Utf8ToCp1251("ёЁ№"), "\xB8\xA8\xB9");
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC"
                           "b"),
              "a\x88"
              "b");                                    // the euro sign is in it
    EXPECT_EQ(Utf8ToCp1251("\xC3\xA9"), "?");          // é is not
    EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x8C\x8D"), "?");  // nor an emoji
    EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD"), "?");      // U+FFFD has no byte
    EXPECT_EQ(Utf8ToCp1251("x\xFFy\xC0"), "x?y?");     // malformed UTF-8
}

// Each limit of UTF-8 from both sides: the first and last code point of each length, the
// overlong form just under it, the surrogates' edges and the end of Unicode. cp is what the
// bytes decode to (0: refused).
struct Utf8Boundary {
    const char* name;
    std::string bytes;
    char32_t cp;
};

class Utf8Boundaries : public ::testing::TestWithParam<Utf8Boundary> {};

TEST_P(Utf8Boundaries, AreTakenOrRefusedOnTheirSide) {
    const Utf8Boundary& b = GetParam();
    EXPECT_EQ(IsValidUtf8(b.bytes), b.cp != 0);
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(b.bytes, 0, cp);
    EXPECT_EQ(length, b.cp != 0 ? b.bytes.size() : 0u);
    if (b.cp != 0) {
        EXPECT_EQ(cp, b.cp);
        EXPECT_EQ(EncodeUtf8(cp), b.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cp1251, Utf8Boundaries,
    ::testing::Values(Utf8Boundary{"last_of_one_byte", "\x7F", 0x7F},
                      Utf8Boundary{"lone_continuation", "\x80", 0},
                      // Bytes that start no sequence, followed by three that could continue one
                      // (Windows-1251's „…“ and the like).
                      Utf8Boundary{"continuation_then_three", "\x81\x80\x80\x80", 0},
                      Utf8Boundary{"C1_then_three", "\xC1\x80\x80\x80", 0},
                      Utf8Boundary{"cp1251_quotes_and_dots", "\x84\x85\x93\xBB", 0},
                      Utf8Boundary{"overlong_nul", std::string("\xC0\x80", 2), 0},
                      Utf8Boundary{"overlong_7F", "\xC1\xBF", 0},
                      Utf8Boundary{"first_of_two_bytes", "\xC2\x80", 0x80},
                      Utf8Boundary{"last_of_two_bytes", "\xDF\xBF", 0x7FF},
                      Utf8Boundary{"overlong_7FF", "\xE0\x9F\xBF", 0},
                      Utf8Boundary{"first_of_three_bytes", "\xE0\xA0\x80", 0x800},
                      Utf8Boundary{"before_the_surrogates", "\xED\x9F\xBF", 0xD7FF},
                      Utf8Boundary{"first_surrogate", "\xED\xA0\x80", 0},
                      Utf8Boundary{"last_surrogate", "\xED\xBF\xBF", 0},
                      Utf8Boundary{"after_the_surrogates", "\xEE\x80\x80", 0xE000},
                      Utf8Boundary{"last_of_three_bytes", "\xEF\xBF\xBF", 0xFFFF},
                      Utf8Boundary{"overlong_FFFF", "\xF0\x8F\xBF\xBF", 0},
                      Utf8Boundary{"first_of_four_bytes", "\xF0\x90\x80\x80", 0x10000},
                      Utf8Boundary{"last_of_unicode", "\xF4\x8F\xBF\xBF", 0x10FFFF},
                      Utf8Boundary{"past_unicode", "\xF4\x90\x80\x80", 0},
                      Utf8Boundary{"lead_byte_F5", "\xF5\x80\x80\x80", 0},
                      Utf8Boundary{"lead_byte_FF", "\xFF", 0},
                      Utf8Boundary{"cut_after_two_of_three", "\xE0\xA0", 0},
                      Utf8Boundary{"cut_after_three_of_four", "\xF0\x90\x80", 0},
                      Utf8Boundary{"ascii_for_a_continuation", "\xC2\x41", 0},
                      Utf8Boundary{"lead_byte_for_a_continuation", "\xE0\xA0\xC2", 0},
                      Utf8Boundary{"windows_1251_mir", "\xCC\xE8\xF0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251, Utf8ValidityOfWholeTexts) {
    EXPECT_TRUE(IsValidUtf8("Мировое хозяйство"));
    EXPECT_TRUE(IsValidUtf8(""));
    // One bad sequence anywhere spoils the whole.
    EXPECT_FALSE(IsValidUtf8("Мир\xD0"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80Мир"));
}

}  // namespace
}  // namespace geotest

namespace geotest {
namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    bool utf8;
};

// The source is UTF-8: plain literals are UTF-8 bytes, Utf8ToCp1251 gives Windows-1251 ones.
const EncodingCase kEncodingCases[] = {
    {"utf8_cyrillic_key_lines", "А\r\nВ\r\n", true},
    {"utf8_with_byte_order_mark",
     "\xEF\xBB\xBF"
     "1. Какие страны?",
     true},
    {"utf8_latin_accent_and_emoji", "Zoë 😀", true},
    {"utf8_accent_only", "café", true},
    {"utf8_guillemets_only", "«G7»", true},
    {"utf8_cyrillic_g_reads_as_cp1251_letter_and_quote", "Г", true},
    {"cp1251_question_text", Utf8ToCp1251("1. Какие страны входят в ОПЕК?\r\nА) Иран"), false},
    {"cp1251_key_lines", Utf8ToCp1251("А\r\nВ\r\n"), false},
    // Windows-1251 that happens to be well-formed UTF-8: "Я»" is U+07FB (NKo) as UTF-8.
    {"cp1251_letter_before_guillemet_is_valid_utf8", Utf8ToCp1251("Я»"), false},
    {"cp1251_two_such_pairs", Utf8ToCp1251("Я» Ш»"), false},
    // "В" and a no-break space are "\u00A0" as UTF-8; a one-letter word before one is Russian.
    {"cp1251_preposition_and_no_break_space", Utf8ToCp1251("В\u00A0G7: USA, UK?"), false},
    {"cp1251_two_prepositions", Utf8ToCp1251("(В\u00A0USA, К\u00A0UK)"), false},
    // "С" and a no-break space read as the Cyrillic letter U+0460: taken for UTF-8.
    {"utf8_cyrillic_omega_alone", "\u0460 G7", true},
    {"utf8_no_break_space_after_a_word", "G7\u00A0USA", true},
    {"utf8_greek_pi_in_a_formula", "S = \u03A0r\u00B2", true},
    {"ascii", "plain ASCII", false},
    {"empty", "", false},
    {"cut_short_utf8", std::string("\xD0"), false},
};

class Utf8Detection : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Utf8Detection, TellsUtf8FromWindows1251) {
    EXPECT_EQ(LooksLikeUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cp1251, Utf8Detection, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SavedAsCase {
    const char* name;
    std::string bytes;
    SavedAs saved;
};

const SavedAsCase kSavedAsCases[] = {
    {"cp1251_text", Utf8ToCp1251("1. Какие страны входят в ОПЕК?\r\nА) Иран"),
     SavedAs::Windows1251},
    {"cp1251_also_utf8", Utf8ToCp1251("В\u00A0G7: USA, UK?"), SavedAs::Windows1251},
    {"ascii", "plain", SavedAs::Windows1251},
    {"utf8", "Какие страны?", SavedAs::Utf8},
    {"utf8_cut_mid_letter", "Какие страны? Ча\xD0", SavedAs::DamagedUtf8},
    {"utf8_with_a_stray_byte", "Какие \x96 страны?", SavedAs::DamagedUtf8},
    // The fewest told: two letters (four bytes in sequences) and a stray byte, four bytes in
    // five; one letter is too little, and so is four in six.
    {"damaged_utf8_of_two_letters", "Ча\x96", SavedAs::DamagedUtf8},
    {"one_utf8_letter_and_a_stray_byte", "Ч\x96", SavedAs::Windows1251},
    {"two_utf8_letters_and_two_stray_bytes", "Ча\x96\x96", SavedAs::Windows1251},
    // One letter of UTF-8 among Windows-1251 is too little to say.
    {"cp1251_with_one_utf8_letter", Utf8ToCp1251("Какие страны?") + "Г", SavedAs::Windows1251},
    {"utf16_little_endian_with_mark", testing::Utf16(u"Какие страны?"), SavedAs::Utf16},
    {"utf16_big_endian_with_mark", testing::Utf16(u"Чад", false), SavedAs::Utf16},
    {"utf16_cyrillic_without_mark", testing::Utf16(u"Какие страны?", true, false), SavedAs::Utf16},
    {"utf16_latin_without_mark", testing::Utf16(u"Chad, Niger", false, false), SavedAs::Utf16},
    // Zero bytes padding a Windows-1251 text are no UTF-16; padding a UTF-16 one, they stay so.
    {"cp1251_padded_with_zero_bytes",
     Utf8ToCp1251("Какие страны?\r\nА) Чад") + std::string(200, '\0'), SavedAs::Windows1251},
    {"cp1251_of_odd_length_padded", Utf8ToCp1251("Чад") + std::string(61, '\0'),
     SavedAs::Windows1251},
    {"only_zero_bytes", std::string(64, '\0'), SavedAs::Windows1251},
    {"utf16_padded_with_zero_bytes",
     testing::Utf16(u"Какие страны?", true, false) + std::string(200, '\0'), SavedAs::Utf16},
    {"utf16_of_one_letter", testing::Utf16(u"Ч", true, false), SavedAs::Windows1251},
    // The fewest bytes told: two letters, or a byte-order mark alone; nine pairs in ten.
    {"utf16_of_two_letters", testing::Utf16(u"Ча", true, false), SavedAs::Utf16},
    {"utf16_big_endian_of_two_letters", testing::Utf16(u"Ча", false, false), SavedAs::Utf16},
    {"utf16_letter_and_a_byte", testing::Utf16(u"Ч", true, false) + "\x04", SavedAs::Windows1251},
    {"utf16_mark_alone", "\xFF\xFE", SavedAs::Utf16},
    {"utf16_big_endian_mark_alone", "\xFE\xFF", SavedAs::Utf16},
    {"utf16_nine_pairs_in_ten", testing::Utf16(u"ЧЧЧЧЧЧЧЧЧ", true, false) + "AB", SavedAs::Utf16},
    {"utf16_eight_pairs_in_ten", testing::Utf16(u"ЧЧЧЧЧЧЧЧ", true, false) + "ABCD",
     SavedAs::Windows1251},
    {"utf16_big_endian_nine_pairs_in_ten", testing::Utf16(u"ЧЧЧЧЧЧЧЧЧ", false, false) + "AB",
     SavedAs::Utf16},
    // The mark an editor puts before whatever it saves; before UTF-8 it is UTF-8's own.
    {"cp1251_after_a_utf8_mark", "\xEF\xBB\xBF" + Utf8ToCp1251("Какие страны?\r\nА) Чад"),
     SavedAs::Windows1251AfterUtf8Mark},
    {"utf8_after_its_mark", "\xEF\xBB\xBFКакие страны?", SavedAs::Utf8},
    {"ascii_after_a_utf8_mark", "\xEF\xBB\xBFplain", SavedAs::Utf8},
    // One question line in each code page; in capitals too.
    {"koi8r_line", In("KOI8-R", "2. Какие страны являются членами ОПЕК?"), SavedAs::Koi8r},
    {"cp866_line", In("CP866", "2. Какие страны являются членами ОПЕК?"), SavedAs::Cp866},
    {"cp1251_in_capitals", Utf8ToCp1251("СТРАНЫ БОЛЬШОЙ СЕМЁРКИ И ОПЕК"), SavedAs::Windows1251},
    {"koi8r_in_capitals", In("KOI8-R", "СТРАНЫ БОЛЬШОЙ СЕМЁРКИ И ОПЕК"), SavedAs::Koi8r},
    {"cp866_in_capitals", In("CP866", "СТРАНЫ БОЛЬШОЙ СЕМЁРКИ И ОПЕК"), SavedAs::Cp866},
    {"cp1251_with_russian_punctuation",
     Utf8ToCp1251("«Большая семёрка» — №\u00A01… «G7» — это «клуб»"), SavedAs::Windows1251},
    // Eight letters are the fewest told by: a CP866 word's letters read as symbols in
    // Windows-1251, so the margin alone would take fewer.
    {"cp866_eight_letters", In("CP866", "Алжир, Чад"), SavedAs::Cp866},
    {"cp866_seven_letters", In("CP866", "Алжир, Ош"), SavedAs::Windows1251},
    // A word or two is too little to tell: taken as meant.
    {"koi8r_word", In("KOI8-R", "Чад"), SavedAs::Windows1251},
    {"cp866_option_line", In("CP866", "Б) США"), SavedAs::Windows1251},
};

class SavedAsGuess : public ::testing::TestWithParam<SavedAsCase> {};

TEST_P(SavedAsGuess, TellsHowAFileWasSaved) {
    EXPECT_EQ(GuessSavedAs(GetParam().bytes), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Cp1251, SavedAsGuess, ::testing::ValuesIn(kSavedAsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251, Utf16ReadsEitherByteOrderAndPairs) {
    std::string text;
    ASSERT_TRUE(Utf16ToUtf8(testing::Utf16(u"Чад 🌍"), text));
    EXPECT_EQ(text, "Чад 🌍");
    ASSERT_TRUE(Utf16ToUtf8(testing::Utf16(u"Чад", false, false), text));
    EXPECT_EQ(text, "Чад");
    EXPECT_FALSE(Utf16ToUtf8(testing::Utf16(u"Чад") + "\x3D\xD8", text));  // half a pair
    // A byte short (a copy cut off) or no UTF-16 at all is refused, not read as nothing.
    EXPECT_FALSE(Utf16ToUtf8(testing::Utf16(u"Чад, Нигер") + "\x04", text));
    EXPECT_FALSE(Utf16ToUtf8("plain text", text));
    std::string converted;
    EXPECT_FALSE(ToWindows1251(testing::Utf16(u"Чад, Нигер") + "\x04", SavedAs::Utf16, converted));
}

// The sample's every question text, saved in each code page, is told and converts back whole.
TEST(RussianCodePages, EverySampleTextIsToldAndConvertsBack) {
    const struct {
        const char* page;
        SavedAs saved;
    } pages[] = {{"KOI8-R", SavedAs::Koi8r}, {"CP866", SavedAs::Cp866}};
    for (int n = 1; n <= QuestionCount; ++n) {
        const std::string cp1251 = testing::Slurp(testing::kSample / "Question" /
                                                  ("Question " + std::to_string(n) + ".txt"));
        ASSERT_FALSE(cp1251.empty()) << n;
        EXPECT_EQ(GuessSavedAs(cp1251), SavedAs::Windows1251) << n;
        for (const auto& page : pages) {
            std::string other, back;
            // The guillemets, dashes and № that KOI8-R and CP866 lack are left out.
            std::string plain;
            for (const char c : cp1251) {
                if (std::string("\xAB\xBB\x96\x97\xB9\x85").find(c) == std::string::npos)
                    plain += c;
            }
            ASSERT_TRUE(Iconv(page.page, "CP1251", plain, other)) << n << page.page;
            EXPECT_EQ(GuessSavedAs(other), page.saved) << n << page.page;
            ASSERT_TRUE(ToWindows1251(other, page.saved, back)) << n << page.page;
            EXPECT_EQ(back, plain) << n << page.page;
        }
    }
}

TEST(RussianCodePages, EveryByteDecodesAsTheHostDoes) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string koi8r, cp866;
        ASSERT_TRUE(Iconv("UTF-8", "KOI8-R", byte, koi8r)) << b;
        ASSERT_TRUE(Iconv("UTF-8", "CP866", byte, cp866)) << b;
        EXPECT_EQ(EncodeUtf8(Koi8rToUnicode(static_cast<unsigned char>(b))), koi8r) << b;
        EXPECT_EQ(EncodeUtf8(Cp866ToUnicode(static_cast<unsigned char>(b))), cp866) << b;
    }
}

// What each saving converts to, and what cannot be converted.
TEST(RussianCodePages, ToWindows1251KeepsEveryCharacterOrRefuses) {
    const std::string meant = Utf8ToCp1251("Чад, Нигер\r\n");
    std::string out;
    const struct {
        const char* name;
        std::string bytes;
        SavedAs saved;
        bool converts;
    } rows[] = {
        {"utf8", "Чад, Нигер\r\n", SavedAs::Utf8, true},
        {"utf8_with_mark", "\xEF\xBB\xBFЧад, Нигер\r\n", SavedAs::Utf8, true},
        {"utf16", testing::Utf16(u"Чад, Нигер\r\n"), SavedAs::Utf16, true},
        {"mark_then_cp1251", "\xEF\xBB\xBF" + meant, SavedAs::Windows1251AfterUtf8Mark, true},
        {"koi8r", In("KOI8-R", "Чад, Нигер\r\n"), SavedAs::Koi8r, true},
        {"cp866", In("CP866", "Чад, Нигер\r\n"), SavedAs::Cp866, true},
        {"utf8_emoji", "Чад 🌍", SavedAs::Utf8, false},
        {"damaged_utf8", "Чад \x96", SavedAs::DamagedUtf8, false},
        // Box drawing has no place in Windows-1251.
        {"cp866_box_drawing", std::string("\x8D\xCD\xCD"), SavedAs::Cp866, false},
        {"koi8r_box_drawing", std::string("\xEE\xA0\xA0"), SavedAs::Koi8r, false},
    };
    for (const auto& row : rows) {
        out = "left";
        EXPECT_EQ(ToWindows1251(row.bytes, row.saved, out), row.converts) << row.name;
        if (row.converts) {
            EXPECT_EQ(out, meant) << row.name;
        }
    }
}

}  // namespace
}  // namespace geotest
