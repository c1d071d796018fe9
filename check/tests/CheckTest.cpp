// Suite: the data set check's findings on the sample and on broken copies of it, in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "check/Check.h"
#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/FolderSwap.h"
#include "platform/QuestionText.h"
#include "testing/NamedCase.h"
#include "testing/OldCodePages.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "testing/Utf16.h"

namespace geotest::check {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using geotest::testing::CopySample;
using geotest::testing::Cp866;
using geotest::testing::Koi8r;
using geotest::testing::kSample;
using geotest::testing::PrintTo;
using geotest::testing::Slurp;
using geotest::testing::TempDir;
namespace fs = std::filesystem;

std::vector<Finding> NotOk(const std::vector<Finding>& all) {
    std::vector<Finding> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [](const Finding& f) { return f.Level != Severity::Ok; });
    return out;
}

TEST(CheckDataSet, TheSampleIsFoundWholeAndClean) {
    TempDir dir;
    CopySample(dir);
    const auto all = CheckDataSet();
    EXPECT_EQ(all.size(), 45u);
    EXPECT_TRUE(NotOk(all).empty());
    EXPECT_EQ(all[1].File, "Pic/Pic 1.Bmp");
    EXPECT_EQ(all[1].What, Kind::Found);
}

TEST(CheckDataSet, AFileInOtherLetterCaseIsFoundAndNamedAsOnDisk) {
    TempDir dir;
    CopySample(dir);
    // Question 1's picture is asked for as ".Bmp"; written anew as ".bmp" (a rename that
    // changes only the case may keep the old name).
    const std::string bytes = Slurp(dir.Path() / "Pic/Pic 1.Bmp");
    fs::remove(dir.Path() / "Pic/Pic 1.Bmp");
    dir.Write("Pic/Pic 1.bmp", bytes);
    const auto all = CheckDataSet();
    EXPECT_TRUE(NotOk(all).empty());
    EXPECT_EQ(all[1].File, "Pic/Pic 1.Bmp");
    EXPECT_EQ(all[1].What, Kind::FoundInOtherCase);
    EXPECT_EQ(all[1].Detail, "Pic/Pic 1.bmp");
    EXPECT_EQ(all[4].File, "Pic/Pic 2.bmp");
    EXPECT_EQ(all[4].What, Kind::Found);
}

// One broken file (or folder) of a copy of the sample, the first finding that is not "ok", and
// how many there are in all.
struct Breakage {
    const char* name;
    std::function<void(const TempDir&)> make;
    std::string file;
    Severity level;
    Kind what;
    std::string detail;
    int line = 0;
    int count = 0;
    std::size_t findings = 1;
    std::string meant{};  // the option a key line most likely means
};

class CheckFinding : public ::testing::TestWithParam<Breakage> {};

TEST_P(CheckFinding, NamesItsFileAndKind) {
    const Breakage& row = GetParam();
    TempDir dir;
    CopySample(dir);
    row.make(dir);
    const auto found = NotOk(CheckDataSet());
    ASSERT_EQ(found.size(), row.findings);
    if (found.empty()) return;
    const Finding& f = found.front();
    EXPECT_EQ(f.File, row.file);
    EXPECT_EQ(f.Level, row.level);
    EXPECT_EQ(f.What, row.what);
    EXPECT_EQ(f.Detail, row.detail);
    EXPECT_EQ(f.Line, row.line);
    EXPECT_EQ(f.Count, row.count);
    EXPECT_EQ(f.Meant, row.meant);
}

void Remove(const TempDir& d, const char* relative) {
    fs::remove_all(d.Path() / relative);
}
void Write(const TempDir& d, const char* relative, const std::string& bytes) {
    d.Write(relative, bytes);
}
std::string CountedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line\r\n";
    return text;
}

// The rows, with those only POSIX can make.
std::vector<Breakage> Rows() {
    std::vector<Breakage> rows = {

        Breakage{"missing_text", [](const TempDir& d) { Remove(d, "Question/Question 4.txt"); },
                 "Question/Question 4.txt", Severity::Error, Kind::FileMissing, ""},
        Breakage{"missing_answer_folder", [](const TempDir& d) { Remove(d, "Answer"); },
                 "Answer/Answer 1.txt", Severity::Error, Kind::FolderMissing, "", 0, 0, 15},
        Breakage{"folder_instead_of_picture",
                 [](const TempDir& d) {
                     Remove(d, "Pic/Pic 5.bmp");
                     d.MakeDir("Pic/Pic 5.bmp");
                 },
                 "Pic/Pic 5.bmp", Severity::Error, Kind::NotARegularFile, ""},
        Breakage{"invalid_picture",
                 [](const TempDir& d) {
                     Write(d, "Pic/Pic 7.bmp", "BA" + testing::SolidBitmap(4, 4).substr(2));
                 },
                 "Pic/Pic 7.bmp", Severity::Error, Kind::LoadFails, "Bitmap image is not valid."},
        Breakage{"picture_cut_in_its_header",
                 [](const TempDir& d) {
                     Write(d, "Pic/Pic 7.bmp", testing::SolidBitmap(4, 4).substr(0, 20));
                 },
                 "Pic/Pic 7.bmp", Severity::Error, Kind::LoadFails, "Stream read error."},
        Breakage{
            "large_picture",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(640, 480)); },
            "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureLarger, "640×480"},
        // Larger when either side is past the area's, smaller when neither is and one falls
        // short of it.
        Breakage{
            "picture_wider_only",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(321, 100)); },
            "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureLarger, "321×100"},
        Breakage{
            "picture_taller_only",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(100, 241)); },
            "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureLarger, "100×241"},
        Breakage{
            "picture_a_pixel_narrower",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(319, 240)); },
            "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureSmaller, "319×240"},
        Breakage{
            "picture_a_pixel_shorter",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(320, 239)); },
            "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureSmaller, "320×239"},
        Breakage{
            "picture_the_areas_size",
            [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(320, 240)); },
            "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"small_picture",
                 [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", testing::SolidBitmap(100, 50)); },
                 "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureSmaller, "100×50"},
        // Half its rows: the pupil sees the bottom half, the top black.
        Breakage{"picture_cut_short",
                 [](const TempDir& d) {
                     const std::string whole = testing::SolidBitmap(320, 240);
                     Write(d, "Pic/Pic 8.bmp", whole.substr(0, 54 + 960 * 120));
                 },
                 "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureCutShort, "320×240", 0, 50},
        Breakage{"interrupted_build",
                 [](const TempDir& d) { Write(d, SwapJournal({}).string().c_str(), "geotest folder swap 1\n"); },
                 ".", Severity::Error, Kind::BuildInterrupted, ""},
        Breakage{"empty_picture", [](const TempDir& d) { Write(d, "Pic/Pic 8.bmp", ""); },
                 "Pic/Pic 8.bmp", Severity::Warning, Kind::PictureEmpty, ""},
        Breakage{"utf8_text",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", "Какие страны?\r\nА) Чад\r\n");
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInUtf8, ""},
        Breakage{"utf8_text_without_cyrillic",
                 [](const TempDir& d) { Write(d, "Question/Question 6.txt", "Zoë 😀\r\n"); },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInUtf8, ""},
        // Windows-1251 whose bytes are also well-formed UTF-8: Russian all the same.
        Breakage{"cp1251_text_that_is_also_utf8",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", Utf8ToCp1251("В\u00A0G7: USA, UK?\r\n"));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        // Notepad's "Unicode": the program reads up to the first zero byte, «яю» and a control.
        Breakage{"utf16_text",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", testing::Utf16(u"Какие страны?\r\n"));
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInUtf16, ""},
        Breakage{"utf16_big_endian_text_without_mark",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt",
                           testing::Utf16(u"Chad, Niger\r\n", false, false));
                 },
                 // Its first byte is zero: the question box shows nothing.
                 "Question/Question 6.txt", Severity::Error, Kind::TextInUtf16, "", 0, 0, 2},
        // UTF-8 cut in the middle of its last letter, and with a stray byte.
        Breakage{"utf8_text_cut_mid_letter",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", "Какие страны?\r\nА) Ча\xD0");
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInDamagedUtf8, ""},
        Breakage{
            "utf8_text_with_a_stray_byte",
            [](const TempDir& d) { Write(d, "Question/Question 6.txt", "Какие \x96 страны?\r\n"); },
            "Question/Question 6.txt", Severity::Error, Kind::TextInDamagedUtf8, ""},
        // Old DOS and Linux editors' code pages, told by the letters' frequencies.
        Breakage{"koi8r_text",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", Koi8r("Какие страны входят в ОПЕК?\r\n"));
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInOtherCodePage, "KOI8-R"},
        Breakage{"cp866_text",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt", Cp866("Какие страны входят в ОПЕК?\r\n"));
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextInOtherCodePage, "CP866"},
        Breakage{"text_after_a_utf8_mark",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 6.txt",
                           "\xEF\xBB\xBF" + Utf8ToCp1251("Какие страны?\r\n"));
                 },
                 "Question/Question 6.txt", Severity::Error, Kind::TextAfterUtf8Mark, ""},
        // Options lettered past К or with Й have no box; "Я)" in a text of no options is no option.
        Breakage{"eleventh_option",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 3.txt",
                           Utf8ToCp1251("Лежит ли он в Африке?\r\nА) Чад\r\nК) Мали\r\n  Л) Нигер\r\n"));
                 },
                 "Question/Question 3.txt", Severity::Warning, Kind::TextOptionNotTickable, "Л)", 4},
        // A label with nothing after it, the line's last two characters.
        Breakage{"eleventh_option_left_empty",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 3.txt",
                           Utf8ToCp1251("Где?\r\nА) Чад\r\nК) Мали\r\nЛ)\r\n"));
                 },
                 "Question/Question 3.txt", Severity::Warning, Kind::TextOptionNotTickable, "Л)", 4},
        Breakage{"option_lettered_short_i",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 3.txt",
                           Utf8ToCp1251("Где?\r\nИ) Чад\r\nЙ) Мали\r\nК) Нигер\r\n"));
                 },
                 "Question/Question 3.txt", Severity::Warning, Kind::TextOptionNotTickable, "Й)", 3},
        Breakage{"bracketed_letter_in_a_text_without_options",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 3.txt", Utf8ToCp1251("Я) думаю, Л) нет\r\n"));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        // A question's block copied and not changed: named at the later question.
        Breakage{"text_same_as_an_earlier_question",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 5.txt", Slurp(d.Path() / "Question/Question 2.txt"));
                 },
                 "Question/Question 5.txt", Severity::Warning, Kind::TextSameAsEarlier, "", 0, 2},
        Breakage{"picture_same_as_an_earlier_question",
                 [](const TempDir& d) {
                     Write(d, "Pic/Pic 9.bmp", Slurp(d.Path() / "Pic/Pic 1.Bmp"));
                 },
                 "Pic/Pic 9.bmp", Severity::Warning, Kind::PictureSameAsEarlier, "", 0, 1},
        Breakage{"picture_one_byte_apart_from_an_earlier",
                 [](const TempDir& d) {
                     std::string bytes = Slurp(d.Path() / "Pic/Pic 1.Bmp");
                     bytes.back() = static_cast<char>(bytes.back() ^ 1);
                     Write(d, "Pic/Pic 9.bmp", bytes);
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"empty_text", [](const TempDir& d) { Write(d, "Question/Question 6.txt", ""); },
                 "Question/Question 6.txt", Severity::Warning, Kind::TextEmpty, ""},
        Breakage{"text_over_capacity",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 10.txt", std::string(MemoCapacity + 1, 'x'));
                 },
                 "Question/Question 10.txt", Severity::Error, Kind::LoadFails,
                 "Text exceeds memo capacity."},
        Breakage{"text_taller_than_the_box",
                 [](const TempDir& d) { Write(d, "Question/Question 10.txt", CountedLines(20)); },
                 "Question/Question 10.txt", Severity::Warning, Kind::TextTallerThanBox, "", 0, 20},
        // The box shows fourteen lines whole: the fifteenth is the first out of sight.
        Breakage{"text_as_tall_as_the_box",
                 [](const TempDir& d) { Write(d, "Question/Question 10.txt", CountedLines(14)); }, "",
                 Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"text_a_line_taller_than_the_box",
                 [](const TempDir& d) { Write(d, "Question/Question 10.txt", CountedLines(15)); },
                 "Question/Question 10.txt", Severity::Warning, Kind::TextTallerThanBox, "", 0, 15},
        // A line longer than the box is wide takes as many lines as it wraps into (about 45
        // characters each); an empty one takes one.
        Breakage{"a_wrapped_line_makes_it_taller",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 10.txt", CountedLines(13) + std::string(46, 'x'));
                 },
                 "Question/Question 10.txt", Severity::Warning, Kind::TextTallerThanBox, "", 0, 15},
        Breakage{"a_line_the_boxs_width_takes_one",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 10.txt", CountedLines(13) + std::string(45, 'x'));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"empty_lines_count",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 10.txt", "x" + std::string(15, '\n'));
                 },
                 "Question/Question 10.txt", Severity::Warning, Kind::TextTallerThanBox, "", 0, 15},
        // No line of it names an option either.
        Breakage{"utf8_key",
                 [](const TempDir& d) { Write(d, "Answer/Answer 6.txt", "А\r\nВ\r\n"); },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyInUtf8, "", 0, 0, 2},
        Breakage{"utf16_key",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 6.txt", testing::Utf16(u"А\r\nВ\r\n"));
                 },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyInUtf16, "", 0, 0, 2},
        Breakage{
            "damaged_utf8_key",
            [](const TempDir& d) { Write(d, "Answer/Answer 6.txt", "А\r\nВ\r\nД\r\n\xD0\r\n"); },
            "Answer/Answer 6.txt", Severity::Error, Kind::KeyInDamagedUtf8, "", 0, 0, 2},
        // A key's letters in KOI8-R (А В are E1 F7) or CP866 (А В are 80 82): one error for the
        // file. KOI8-R's А Б Д Е З alone read as Windows-1251's б в д е з: lower-case letters.
        Breakage{"koi8r_key",
                 [](const TempDir& d) { Write(d, "Answer/Answer 6.txt", "\xE1\r\n\xF7\r\n"); },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyInOtherCodePage, "KOI8-R", 0, 0,
                 2},
        Breakage{"cp866_key",
                 [](const TempDir& d) { Write(d, "Answer/Answer 6.txt", "\x80\r\n\x82\r\n"); },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyInOtherCodePage, "CP866", 0, 0,
                 2},
        Breakage{"koi8r_key_or_lower_case_letters",
                 [](const TempDir& d) { Write(d, "Answer/Answer 6.txt", "\xE1\r\n\xE2\r\n"); },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyLineLowerCase, "б", 1, 0, 3,
                 "Б"},
        Breakage{"key_after_a_utf8_mark",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 6.txt", "\xEF\xBB\xBF\xC0\r\n\xC2\r\n");
                 },
                 "Answer/Answer 6.txt", Severity::Error, Kind::KeyAfterUtf8Mark, ""},
        Breakage{"latin_letter",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "A\r\n\xC2\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLatin, "A", 1, 0, 1, "А"},
        Breakage{"latin_lower_case_letter",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\ne\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLatin, "e", 2, 0, 1, "Е"},
        Breakage{"latin_lower_case_k",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\nk\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLatin, "k", 2, 0, 1, "К"},
        Breakage{"latin_letter_like_no_option",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "M\r\n\xC2\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLatin, "M", 1},
        Breakage{"lower_case_letter",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\n\xE2\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLowerCase, "в", 2, 0, 1, "В"},
        // Й is no option whatever its case; the key then names only А.
        Breakage{"lower_case_short_i",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\n\xE9\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineShortI, "й", 2},
        Breakage{"letter_with_space",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0 \r\n\xC2\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineSpaces, "А ", 1, 0, 1, "А"},
        Breakage{"other_text",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\n\xC0\xC1\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineOther, "АБ", 2},
        Breakage{"blank_line",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\r\n   \r\n"); },
                 "Answer/Answer 9.txt", Severity::Warning, Kind::KeyLineBlank, "   ", 2},
        Breakage{"key_names_nothing",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\r\n\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyNamesNoOption, ""},
        Breakage{"lines_past_the_tenth",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0\n\n\n\n\n\n\n\n\n\n\xC1\n");
                 },
                 "Answer/Answer 9.txt", Severity::Warning, Kind::KeyLinesPastTenth, ""},
        // The tenth line is read and judged like the others; what follows it, only when it is
        // not blank, is named as unread.
        Breakage{"a_letter_on_the_tenth_line",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", std::string(9, '\n') + "\xC1\n"); },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"a_latin_letter_on_the_tenth_line",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0" + std::string(9, '\n') + "M\n");
                 },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineLatin, "M", 10},
        Breakage{"a_latin_letter_on_the_eleventh_line",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0" + std::string(10, '\n') + "M\n");
                 },
                 "Answer/Answer 9.txt", Severity::Warning, Kind::KeyLinesPastTenth, ""},
        Breakage{"blank_lines_past_the_tenth",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0" + std::string(14, '\n'));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        // A Ctrl-Z on the tenth line skips what follows it there; past the tenth nothing is read.
        Breakage{"ctrl_z_on_the_tenth_line",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0" + std::string(9, '\n') + "\x1A\xC6\n");
                 },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineCtrlZ, "Ж", 10},
        Breakage{"ctrl_z_past_the_tenth_line",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0" + std::string(10, '\n') + "\x1A\xC6\n");
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"duplicate_letter",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC0\n\xC0\n"); },
                 "Answer/Answer 9.txt", Severity::Warning, Kind::KeyLetterTwice, "А", 0, 2},
        Breakage{"letter_three_times",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xCA\n\xC0\n\xCA\n\xCA\n"); },
                 "Answer/Answer 9.txt", Severity::Warning, Kind::KeyLetterTwice, "К", 0, 3},
        // The program shows a question text up to its first zero byte: the rest is named, from
        // the line it stands on, with its length (line breaks not counted).
        Breakage{"zero_byte_hides_the_rest",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 4.txt",
                           std::string("first\r\nsec\0ond part\r\nthird\r\n", 28));
                 },
                 "Question/Question 4.txt", Severity::Warning, Kind::TextHiddenAfterZeroByte,
                 "ond part", 2, 13},
        // Shown by its first 40 characters.
        Breakage{"zero_byte_hides_a_long_line",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 4.txt", std::string("x\0", 2) + std::string(41, 'y'));
                 },
                 "Question/Question 4.txt", Severity::Warning, Kind::TextHiddenAfterZeroByte,
                 std::string(40, 'y') + "…", 1, 41},
        Breakage{"zero_byte_after_a_lone_cr_and_a_break",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 4.txt", std::string("a\rb\n\0\r\n\xC2\xF2\xEE", 10));
                 },
                 "Question/Question 4.txt", Severity::Warning, Kind::TextHiddenAfterZeroByte,
                 "Вто", 3, 3},
        Breakage{"zero_bytes_at_the_end_hide_nothing",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 4.txt", std::string("text\r\n\0\0\0", 9));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        // Names that read alike: the program takes one, a copy to Windows keeps one.
        Breakage{"russian_a_in_a_folder_name",
                 [](const TempDir& d) { Write(d, "\xD0\x90nswer/Answer 1.txt", "\xC0\r\n"); },
                 ".", Severity::Warning, Kind::NameTwins, "Answer, \xD0\x90nswer"},
        Breakage{"russian_er_in_a_file_name",
                 [](const TempDir& d) {
                     Write(d, "Pic/\xD0\xA0ic 2.bmp", Slurp(d.Path() / "Pic/Pic 2.bmp"));
                 },
                 "Pic", Severity::Warning, Kind::NameTwins, "Pic 2.bmp, \xD0\xA0ic 2.bmp"},
        // What an interrupted build leaves beside a whole set: named, not an error.
        Breakage{"build_staging_left",
                 [](const TempDir& d) { d.MakeDir((SwapStaging({}) / "Question").string()); },
                 ".", Severity::Warning, Kind::BuildLeftovers, SwapStaging({}).string()},
        Breakage{"old_folders_and_half_a_journal_left",
                 [](const TempDir& d) {
                     d.MakeDir((SwapAside({}) / "Pic").string());
                     Write(d, (SwapJournal({}).string() + ".new").c_str(), "");  // one being written
                 },
                 ".", Severity::Warning, Kind::BuildLeftovers,
                 SwapAside({}).string() + ", " + SwapJournal({}).string() + ".new"},
        // Saved with zero bytes after the text (a tool that pads files): neither UTF-16 nor hidden.
        Breakage{"text_padded_with_zero_bytes",
                 [](const TempDir& d) {
                     Write(d, "Question/Question 4.txt",
                           "\xC2\xEE\xEF\xF0\xEE\xF1\r\n" + std::string(300, '\0'));
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        // A Ctrl-Z ends its key line and the program skips the rest of it.
        Breakage{"ctrl_z_inside_a_key_line",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC1\x1A\xC6\r\n"); },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineCtrlZ, "Ж", 1},
        Breakage{"ctrl_z_on_the_third_line",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0\r\n\xC1\r\n\x1A\xC6\r\n");
                 },
                 "Answer/Answer 9.txt", Severity::Error, Kind::KeyLineCtrlZ, "Ж", 3},
        Breakage{"ctrl_z_before_a_line_break_skips_nothing",
                 [](const TempDir& d) {
                     Write(d, "Answer/Answer 9.txt", "\xC0\r\n\xC1\x1A\r\n\xC6\r\n");
                 },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0},
        Breakage{"ctrl_z_at_the_end_skips_nothing",
                 [](const TempDir& d) { Write(d, "Answer/Answer 9.txt", "\xC1\r\n\xC6\r\n\x1A"); },
                 "", Severity::Ok, Kind::Found, "", 0, 0, 0}};
    // Twins are found in a data set folder whatever its letter case.
    rows.push_back(Breakage{"twins_in_a_folder_named_in_capitals",
                            [](const TempDir& d) {
                                // Through another name: a rename that changes only the
                                // letter case may keep the old name (Windows, Wine).
                                fs::rename(d.Path() / "Pic", d.Path() / "pictures");
                                fs::rename(d.Path() / "pictures", d.Path() / "PIC");
                                Write(d, "PIC/\xD0\xA0ic 2.bmp", Slurp(d.Path() / "PIC/Pic 2.bmp"));
                            },
                            "PIC", Severity::Warning, Kind::NameTwins,
                            "Pic 2.bmp, \xD0\xA0ic 2.bmp"});
#ifndef _WIN32
    // Only a host that tells letter case apart holds both.
    rows.push_back(Breakage{"case_twins_in_a_folder",
                            [](const TempDir& d) { Write(d, "Answer/ANSWER 1.TXT", "\xC1\r\n"); },
                            "Answer", Severity::Warning, Kind::NameTwins,
                            "ANSWER 1.TXT, Answer 1.txt"});
    rows.push_back(Breakage{"fifo_instead_of_key",
                            [](const TempDir& d) {
                                Remove(d, "Answer/Answer 2.txt");
                                d.MakeFifo("Answer/Answer 2.txt");
                            },
                            "Answer/Answer 2.txt", Severity::Error, Kind::NotARegularFile, ""});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(DataSets, CheckFinding, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Root ignores permission bits: under root this skips here and ctest runs it again as an
// unprivileged user (testing/run_unprivileged.sh).
TEST(Unprivileged, AKeyInAFolderThatCannotBeListedIsUnreachableNotMissing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads folders whatever their permission bits";
    TempDir dir;
    dir.Write("Answer/answer 3.txt", "\xC0\r\n");
    fs::permissions(dir.Path() / "Answer", static_cast<fs::perms>(0311));
    const auto all = CheckDataSet();
    const auto key = std::find_if(all.begin(), all.end(),
                                  [](const Finding& f) { return f.File == "Answer/Answer 3.txt"; });
    ASSERT_NE(key, all.end());
    EXPECT_EQ(key->What, Kind::Unreachable);
    EXPECT_EQ(key->Level, Severity::Error);
}
#endif

TEST(CheckDataSet, AKeyOfShortIAloneNamesNoOption) {
    TempDir dir;
    CopySample(dir);
    dir.Write("Answer/Answer 9.txt", "\xC9\r\n");
    const auto found = NotOk(CheckDataSet());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].What, Kind::KeyLineShortI);
    EXPECT_EQ(found[0].Level, Severity::Error);
    EXPECT_EQ(found[0].Detail, "Й");
    EXPECT_EQ(found[0].Line, 1);
    EXPECT_EQ(found[1].What, Kind::KeyNamesNoOption);
    EXPECT_EQ(found[1].Level, Severity::Error);
}

// Every look-alike a key line may hold, and the option each is taken to mean (Windows-1251):
// the Latin letters drawn like А В Е К in both cases, the lower-case Russian letters from the
// first of their range to the last (only those whose capital is an option mean one).
TEST(OptionMeantBy, EachLookAlikeMeansItsOption) {
    const std::pair<std::string, std::string> rows[] = {
        {"A", "\xC0"},
        {"B", "\xC2"},
        {"E", "\xC5"},
        {"K", "\xCA"},
        {"a", "\xC0"},
        {"e", "\xC5"},
        {"k", "\xCA"},
        // Latin letters drawn like no option.
        {"C", ""},
        {"b", ""},
        {"Z", ""},
        {"z", ""},
        // а is the first lower-case letter, я the last; й and л have no option.
        {"\xE0", "\xC0"},
        {"\xE1", "\xC1"},
        {"\xE8", "\xC8"},
        {"\xEA", "\xCA"},
        {"\xE9", ""},
        {"\xEB", ""},
        {"\xFF", ""},
        // Neither: the capital Я just before the range, ё outside it, two letters.
        {"\xDF", ""},
        {"\xB8", ""},
        {"AB", ""},
        {"", ""}};
    for (const auto& [letter, meant] : rows)
        EXPECT_EQ(OptionMeantBy(letter), meant) << Cp1251ToUtf8(letter);
}

// Each Russian letter drawn like a Latin one, in either case, makes a name that reads as the
// Latin one's twin; a letter drawn like none does not.
TEST(CheckDataSet, EachRussianLetterDrawnLikeALatinOneMakesTwins) {
    TempDir dir;
    CopySample(dir);
    const std::u32string russian = U"аеорсухквмнт", capitals = U"АЕОРСУХКВМНТ";
    const std::string latin = "aeopcyxkbmht";
    for (std::size_t i = 0; i < latin.size(); ++i) {
        dir.Write("Question/" + std::string(1, latin[i]) + ".txt", "");
        dir.Write("Question/" + EncodeUtf8((i % 2 ? capitals : russian)[i]) + ".txt", "");
    }
    dir.Write("Question/d.txt", "");
    dir.Write("Question/\xD0\xB4.txt", "");  // д
    std::vector<std::string> twins;
    for (const Finding& f : NotOk(CheckDataSet())) {
        if (f.What == Kind::NameTwins && f.File == "Question") twins.push_back(f.Detail);
    }
    ASSERT_EQ(twins.size(), latin.size());
    for (const std::string& detail : twins) EXPECT_THAT(detail, Not(HasSubstr("d.txt")));
}

// Each Ctrl-Z that hides part of a key line is named with its line and what it hides.
TEST(CheckDataSet, EachCtrlZInAKeyIsNamedWithItsLine) {
    TempDir dir;
    CopySample(dir);
    dir.Write("Answer/Answer 9.txt", "\xC0\r\n\xC1\x1A\xC6\r\n\xC2\r\n\x1A\xC7\r\n");
    std::vector<std::pair<int, std::string>> named;
    for (const Finding& f : NotOk(CheckDataSet())) {
        if (f.What == Kind::KeyLineCtrlZ) named.emplace_back(f.Line, f.Detail);
    }
    const std::vector<std::pair<int, std::string>> expected = {{2, "Ж"}, {4, "З"}};
    EXPECT_EQ(named, expected);
}

}  // namespace
}  // namespace geotest::check
