// Suite: geotest-cli build, end to end: a source file and pictures in, a checked data set out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/FolderSwap.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "testing/FlatJpeg.h"
#include "testing/NamedCase.h"
#include "testing/OldCodePages.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "testing/Utf16.h"
#include "tools/Cli.h"
#include "tools/tests/CliRunner.h"
#include "tools/tests/SourceText.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using testing::kSample;
using testing::PrintTo;
using testing::QuestionLine;
using testing::Replace;
using testing::RunCli;
using testing::Slurp;
using testing::Source;
using testing::TempDir;
namespace fs = std::filesystem;

// Each test gets a fresh fixture, so a new temporary folder already holding the pictures that
// Source() names, p1.bmp to p15.bmp. The source, the pictures and the result lie side by side
// there, and the command runs with that folder as its working directory, which is why relative
// names are enough.
class BuildCommand : public ::testing::Test {
  protected:
    void SetUp() override { testing::WritePictures(dir_); }
    // Writes the source as source.txt and runs build on it. Options must go before the two
    // positional arguments, so {"--force"} gives "build --force source.txt out". A second call in
    // one test overwrites source.txt and meets the folder left by the first, so it needs --force
    // unless a refusal is what the test wants.
    testing::CliResult Build(const std::string& source, std::vector<std::string> more = {}) {
        dir_.Write("source.txt", source);
        std::vector<std::string> args = {"build"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("source.txt");
        args.push_back("out");
        return RunCli(dir_.Path(), args);
    }
    // The folder exists only after a successful build or when a test has put something there
    // itself. Tests of refused sources rely on its absence to show that nothing was written.
    fs::path Out() const { return dir_.Path() / "out"; }
    TempDir dir_;
};

// The expected bytes pin down the whole format: text in Windows-1251, CR LF after the last line
// too, and one answer letter to a line, so that "А, В" in the source becomes "А\r\nВ\r\n". The
// summary line shows that the finished set was also checked, and the last expectation that the
// staging folder is gone after success.
TEST_F(BuildCommand, WritesWindows1251TextsAndKeysWithCrLfThenChecks) {
    const auto result = Build(Source());
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out, HasSubstr("Итог: ошибок 0, замечаний 0. Тест можно проводить."));
    EXPECT_EQ(Slurp(Out() / "Question/Question 7.txt"), Utf8ToCp1251("7. Какие страны?\r\n"));
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 7.txt"), Utf8ToCp1251("А\r\nВ\r\n"));
    EXPECT_FALSE(fs::exists(SwapStaging(Out())));
}

// The same test saved the ways editors save it: Windows Notepad's CR LF and byte-order mark,
// and letters separated by semicolons or tabs.
struct SourceSpelling {
    const char* name;
    // Takes the source with LF line ends and returns the same test written another way. It must
    // change only the spelling, since one expected result serves every row.
    std::function<std::string(std::string)> spell;
};
class SourceSpellings : public ::testing::TestWithParam<SourceSpelling> {};

// Status 0 already requires fifteen questions to be recognised, so a header missed in any of them
// fails here. Question 7 then stands for the rest: its text must hold nothing of the headers,
// fields or blank lines around it, and its key the two letters whatever separated them.
TEST_P(SourceSpellings, BuildTheSameDataSet) {
    TempDir dir;
    testing::WritePictures(dir);
    dir.Write("source.txt", GetParam().spell(Source()));
    const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
    // An assertion, not an expectation: without a built set the reads below would only add
    // misleading failures to the real message.
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(Slurp(dir.Path() / "out/Question/Question 7.txt"),
              Utf8ToCp1251("7. Какие страны?\r\n"));
    EXPECT_EQ(Slurp(dir.Path() / "out/Answer/Answer 7.txt"), Utf8ToCp1251("А\r\nВ\r\n"));
}

// Works byte by byte, which is sound for UTF-8 because the byte of a line feed never occurs inside
// a longer character. With end "\r\n", "a\nb" becomes "a\r\nb". The input must have plain LF ends:
// text that already had CR LF would come out with a doubled CR.
std::string EveryLineEnd(std::string text, const std::string& end) {
    std::string out;
    for (const char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

// Source() with every occurrence of from written as to.
std::function<std::string(std::string)> Everywhere(std::string from, std::string to) {
    // The strings are captured by copy because the returned function outlives this call. The
    // search resumes behind the inserted text, at + to.size(), so a replacement that contains the
    // searched text is not found again and the loop ends.
    return [from, to](std::string s) {
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
}

// Source() with each question's two field lines written as fields, "{}" standing for its picture.
std::function<std::string(std::string)> EveryFields(std::string fields) {
    // The fields must contain "{}": otherwise find gives npos and replace throws
    // std::out_of_range. A fresh copy is taken for each question because filling in the name uses
    // the placeholder up. The searched text includes the question's own picture name, which ties
    // each replacement to its question although all the answer lines are alike.
    return [fields](std::string s) {
        for (int n = 1; n <= QuestionCount; ++n) {
            const std::string picture = testing::PictureOf(n);
            std::string spelled = fields;
            spelled.replace(spelled.find("{}"), 2, picture);
            s = Replace(s, "Рисунок: " + picture + "\nОтвет: А, В\n", spelled);
        }
        return s;
    };
}

// Source() with its answer letters separated by separator instead of ", ".
std::function<std::string(std::string)> LettersSeparatedBy(const std::string& separator) {
    // Relies on the answers in Source() being written exactly "А, В". With a separator of ";" they
    // all become "А;В".
    return Everywhere("А, В", "А" + separator + "В");
}

// Source() with each "Вопрос n" line written as header(n) (n given as text).
std::function<std::string(std::string)> EveryHeader(std::string (*header)(const std::string&)) {
    // The line end is part of the searched text, so "Вопрос 1" is not found at the start of
    // "Вопрос 15". Replace changes one occurrence at a time, hence one call for each number.
    return [header](std::string s) {
        for (int n = QuestionCount; n >= 1; --n) {
            const std::string number = std::to_string(n);
            s = Replace(s, "Вопрос " + number + "\n", header(number) + "\n");
        }
        return s;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Build, SourceSpellings,
    ::testing::
        Values(
            SourceSpelling{"notepad_crlf", [](std::string s) { return EveryLineEnd(s, "\r\n"); }},
            SourceSpelling{"notepad_bom_crlf",
                           [](std::string s) { return "\xEF\xBB\xBF" + EveryLineEnd(s, "\r\n"); }},
            SourceSpelling{"utf8_bom_lf", [](std::string s) { return "\xEF\xBB\xBF" + s; }},
            SourceSpelling{"cr_only", [](std::string s) { return EveryLineEnd(s, "\r"); }},
            SourceSpelling{
                "headers_lower_case",
                EveryHeader([](const std::string& n) -> std::string { return "вопрос " + n; })},
            SourceSpelling{
                "headers_upper_case",
                EveryHeader([](const std::string& n) -> std::string { return "ВОПРОС " + n; })},
            SourceSpelling{"headers_with_full_stop",
                           EveryHeader([](const std::string& n) -> std::string {
                               return "Вопрос " + n + ".";
                           })},
            SourceSpelling{
                "headers_indented",
                EveryHeader([](const std::string& n) -> std::string { return "  Вопрос " + n; })},
            SourceSpelling{
                "headers_with_tab",
                EveryHeader([](const std::string& n) -> std::string { return "Вопрос\t" + n; })},
            SourceSpelling{
                "fields_lower_case",
                [](std::string s) {
                    // Each pass lowers the first field of either kind that still has its capital,
                    // so fifteen passes reach all fifteen questions. The leading line feed keeps
                    // the match to the start of a line.
                    for (int n = 0; n < QuestionCount; ++n) {
                        s = Replace(s, "\nРисунок:", "\nрисунок:");
                        s = Replace(s, "\nОтвет:", "\nответ:");
                    }
                    return s;
                }},
            SourceSpelling{"headers_with_colon",
                           EveryHeader([](const std::string& n) -> std::string {
                               return "Вопрос " + n + ":";
                           })},
            SourceSpelling{
                "headers_with_number_sign",
                EveryHeader([](const std::string& n) -> std::string { return "Вопрос № " + n; })},
            SourceSpelling{
                "headers_without_a_space",
                EveryHeader([](const std::string& n) -> std::string { return "Вопрос" + n; })},
            SourceSpelling{"fields_indented_with_blanks_around_the_colon",
                           EveryFields("  Рисунок : {}\n\tОтвет :А, В \n")},
            SourceSpelling{"answer_before_picture", EveryFields("Ответ: А, В\nРисунок: {}\n")},
            // Blank lines between the header, the fields and the text are not text.
            SourceSpelling{"blank_lines_around_the_fields",
                           EveryFields("\nРисунок: {}\n\nОтвет: А, В\n  \n\n")},
            SourceSpelling{"commas_without_spaces", LettersSeparatedBy(",")},
            SourceSpelling{"semicolons", LettersSeparatedBy(";")},
            SourceSpelling{"tabs", LettersSeparatedBy("\t")}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes one step beyond comparing files: the built folder is given to the test engine itself, which
// has to find the texts, pictures and keys under the names and in the encoding it expects.
TEST_F(BuildCommand, BuiltDataSetGivesGradeFiveForTheRightAnswers) {
    ASSERT_EQ(Build(Source()).status, 0);
    std::string answers;
    // One line of input for each question, both right letters written together. Fifteen questions
    // with two letters each make the 30 points expected below, the full score.
    for (int n = 1; n <= QuestionCount; ++n) answers += "АВ\n";
    const auto result = RunCli(Out(), {"run"}, answers);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Количество набранных баллов: 30"));
    EXPECT_THAT(result.out, HasSubstr("Это соответствует оценке: 5"));
}

// The picture is 1000 x 300, too wide for the 320 x 240 area and of another shape, so both sides
// have to be brought to the area's size and the leftover height filled.
TEST_F(BuildCommand, PicturesBecome24BitBitmapsOfTheAreaSize) {
    dir_.Write("big.bmp", testing::SolidBitmap(1000, 300));
    ASSERT_EQ(Build(Replace(Source(), "Рисунок: p1.bmp", "Рисунок: big.bmp")).status, 0);
    const std::string bmp = Slurp(Out() / "Pic/Pic 1.Bmp");
    // 54 bytes are the 14-byte file header and the 40-byte information header. Checked first, so
    // that the reads at offsets 18 to 29 stay inside the string.
    ASSERT_GE(bmp.size(), 54u);
    // Reads a little-endian 16-bit number. The casts to unsigned char matter where char is signed,
    // since a byte from 0x80 up would otherwise turn negative and spoil the result. For the width,
    // 0x40 | 0x01 << 8 is 320.
    const auto word = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                                static_cast<unsigned char>(bmp[at + 1]) << 8);
    };
    EXPECT_EQ(word(18), 320);
    // Offset 22 holds the height. This also fixes the sign: a bitmap stored top row first has a
    // negative height, and the low half of -240 would read as 65296.
    EXPECT_EQ(word(22), 240);
    EXPECT_EQ(word(28), 24);
}

// BMP files of the kinds other readers get wrong, built into the data set: the pupil sees
// exactly what the program's own reader makes of the original, centred in the area.
struct BmpCase {
    const char* name;
    // Called twice by the test, once for the file to build from and once for the picture to
    // compare with, so it must return the same bytes each time.
    std::function<std::string()> bytes;
};
class BmpPictures : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpPictures, AreBuiltAsTheProgramShowsThem) {
    TempDir dir;
    testing::WritePictures(dir);
    dir.Write("odd.bmp", GetParam().bytes());
    dir.Write("source.txt", Replace(Source(), "Рисунок: p1.bmp", "Рисунок: odd.bmp"));
    const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
    ASSERT_EQ(result.status, 0) << result.out;
    // The expectation comes from DecodeBitmap itself and not from a table of colours, so the test
    // says that building changes nothing in what the reader sees, not that the reader is right
    // about the format.
    const TBitmap original = DecodeBitmap(GetParam().bytes());
    const TBitmap built = DecodeBitmap(Slurp(dir.Path() / "out/Pic/Pic 1.Bmp"));
    ASSERT_EQ(built.Width, 320);
    // The originals are smaller than the area and must not be enlarged, only centred. An odd
    // remainder is rounded down: the 5 x 3 picture starts at (320 - 5) / 2 = 157 and (240 - 3) / 2
    // = 118. The loops compare the original's own pixels and leave the surrounding background
    // unchecked.
    const int left = (320 - original.Width) / 2, top = (240 - original.Height) / 2;
    for (int y = 0; y < original.Height; ++y) {
        for (int x = 0; x < original.Width; ++x)
            ASSERT_EQ(built.At(left + x, top + y), original.At(x, y)) << x << "," << y;
    }
}

// An OS/2 1.x bitmap: a 12-byte header and a 1-bit palette of 3-byte entries (orange, blue).
std::string Os2CoreBitmap() {
    // The lengths are given explicitly because the literals contain zero bytes, where a plain C
    // string would end. They must be kept in step with the bytes when a literal is edited: 14 + 12
    // + 6, and 8 more for the pixels.
    std::string bmp = std::string("BM\0\0\0\0\0\0\0\0\x20\0\0\0", 14) +
                      std::string("\x0C\0\0\0\x10\0\x02\0\x01\0\x01\0", 12) +
                      std::string("\x00\x80\xFF\xCC\x33\x11", 6);
    return bmp + std::string("\xF0\x0F\0\0\xAA\x55\0\0", 8);
}

// An 8-bit RLE8 bitmap of four colours in stripes.
std::string Rle8Bitmap() {
    BitmapPlan plan;
    plan.Width = 12;
    plan.Height = 6;
    plan.BitsPerPixel = 8;
    plan.Rle8 = true;
    plan.Palette = {0x112233, 0xCC2200, 0x00AA44, 0xFFEE00};
    // The 72 values are 12 x 6 pixels. Three neighbours share a colour and four colours make 12
    // pixels, exactly one row, so every row starts again at colour 0 and the stripes stand
    // upright. Runs of three equal pixels give the run-length encoder something to pack.
    for (int i = 0; i < 72; ++i) plan.Values.push_back(static_cast<std::uint32_t>((i / 3) % 4));
    return EncodeBitmap(plan);
}

// A 4-bit RLE4 bitmap of 5 x 3 with absolute runs of odd length.
std::string Rle4Bitmap() {
    // EncodeBitmap is used only for the headers and the palette of an uncompressed 4-bit file. Its
    // pixel data is cut off and replaced with hand-written compressed data, so that the file can
    // contain runs the encoder is not asked for.
    BitmapPlan plan;
    plan.Width = 5;
    plan.Height = 3;
    plan.BitsPerPixel = 4;
    // Sixteen distinct colours without a carry between the components: the largest, 15 * 0x0F0D0B,
    // is 0xE1C3A5. A wrong index therefore shows up as a wrong colour in the comparison.
    for (int i = 0; i < 16; ++i) plan.Palette.push_back(static_cast<std::uint32_t>(i * 0x0F0D0B));
    plan.Values.assign(15, 0);
    std::string bytes = EncodeBitmap(plan);
    // Keeps the file header, the information header and sixteen palette entries of four bytes, 118
    // bytes in all, and drops the pixels encoded from the placeholder zeros.
    bytes.resize(14 + 40 + 16 * 4);
    bytes[30] = 2;  // BI_RLE4
    // The length of 26 is needed because the data starts with and contains zero bytes. It has to
    // be changed together with the literal.
    return bytes + std::string(
                       "\x00\x03\xAB\xC0\x02\xDE\x00\x00\x00\x05\x56\x78\x90\x00"
                       "\x00\x00\x01\x00\x00\x04\x12\x34\x00\x00\x00\x01",
                       26);
}

INSTANTIATE_TEST_SUITE_P(BuildCommand, BmpPictures,
                         ::testing::Values(BmpCase{"os2_core_1_bit", Os2CoreBitmap},
                                           BmpCase{"rle8", Rle8Bitmap},
                                           BmpCase{"rle4_odd_runs", Rle4Bitmap}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures whose header promises more than the file holds, or that are no pictures: an error
// naming the file and saying what is wrong, and nothing written.
// Sets an environment variable for the programs the test starts, while it lives.
class ScopedVariable {
  public:
    // The variable is set in the test's own process, from which programs started afterwards
    // inherit it. One already running does not see the change.
    ScopedVariable(const char* name, const char* value) : name_(name) {
#ifdef _WIN32
        ::_putenv_s(name, value);
#else
        ::setenv(name, value, 1);
#endif
    }
    // The variable is removed, not set back to an earlier value. On Windows an empty value given
    // to _putenv_s is what removes it.
    ~ScopedVariable() {
#ifdef _WIN32
        ::_putenv_s(name_, "");
#else
        ::unsetenv(name_);
#endif
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name_;
};

// Fifteen different photos, read several at once, give the set one at a time gives, byte for
// byte.
TEST_F(BuildCommand, PicturesReadAtOnceGiveWhatOneAtATimeGives) {
    std::string source = Source();
    for (int n = QuestionCount; n >= 1; --n) {
        // No two photos are alike in size, 1390 pixels wide for question 1 down to 1250 for
        // question 15. A picture that ended up under another question's number would therefore
        // differ between the runs.
        TBitmap photo{1400 - 10 * n, 1000, {}};
        for (int y = 0; y < photo.Height; ++y) {
            for (int x = 0; x < photo.Width; ++x) {
                // Red depends on the question's number, green grows down the picture from 0 to
                // 254, and blue repeats every 97 pixels along both sides. Pixels are stored row by
                // row, so the loop over y must stay the outer one.
                photo.Pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * n % 256) << 16 |
                                       static_cast<std::uint32_t>(y * 255 / 1000) << 8 |
                                       static_cast<std::uint32_t>((x + y) % 97));
            }
        }
        const std::string name = "photo" + std::to_string(n) + ".jpg";
        dir_.Write(name, EncodeJpeg(photo, 90));
        // Header and picture line are searched together, so each photo is given to the question
        // whose number it carries.
        const std::string header =
            "Вопрос " + std::to_string(n) + "\nРисунок: " + testing::PictureOf(n);
        source = Replace(source, header, "Вопрос " + std::to_string(n) + "\nРисунок: " + name);
    }
    dir_.Write("source.txt", source);
    // Index 0 takes the files of the run with one thread, index 1 those of the run with four. The
    // key is the path inside the output folder, which is the same in both runs.
    std::map<std::string, std::string> built[2];
    for (const char* threads : {"1", "4"}) {
        // Must stay alive across the Build call below, because the build reads the variable when
        // it runs. At the end of the loop body it is removed, before the next count is set.
        const ScopedVariable set("GEOTEST_BUILD_THREADS", threads);
        // Both runs write to the same folder, so the second finds the first one's set there and
        // would be refused without --force. The first set's bytes are already in the map by then.
        const auto result = Build(source, {"--force"});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        for (const auto& entry : fs::recursive_directory_iterator(Out())) {
            if (entry.is_regular_file())
                built[threads[0] == '4'][entry.path().lexically_relative(Out()).string()] =
                    Slurp(entry.path());
        }
    }
    // Three files for each question, its text, picture and key, make 45. Without this count two
    // empty maps would compare as equal.
    EXPECT_EQ(built[0].size(), 3u * QuestionCount);
    // Compared as a bool, so that a difference does not print the raw bytes of all the bitmaps
    // into the test's output.
    EXPECT_TRUE(built[0] == built[1]);
}

#ifndef _WIN32
// The pictures' count is rewritten in place on standard error when that is a terminal, whatever
// standard output is; a file or a pipe gets neither the line nor a carriage return.
struct ProgressCase {
    const char* name;
    bool terminal;         // run at a terminal (script gives it one)
    const char* redirect;  // of the build's streams there
    bool shown;            // the progress on the terminal
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Progress : public BuildCommand, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, IsOnStandardErrorAtATerminalOnly) {
    const ProgressCase& c = GetParam();
    dir_.Write("source.txt", Source());
    // The folder and the program are in single quotes because in the terminal case the whole
    // command is put inside double quotes for script. The redirection is appended last and so
    // applies to the build alone, inside the terminal.
    const std::string build = "cd '" + dir_.Path().string() + "' && '" + testing::CliProgram() +
                              "' build --force source.txt out " + c.redirect;
    const std::string run = c.terminal ? "script -qec \"" + build + "\" /dev/null >seen.txt 2>&1"
                                       : build + " 2>&1 | cat >seen.txt";
    // With -e, script hands on the exit status of the build. The status of a pipeline is that of
    // cat, so in the piped case a build that fails shows itself only through the report looked for
    // at the end of the test.
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    const std::string seen = Slurp(dir_.Path() / "seen.txt");
    if (c.shown) {
        // The two counts must follow each other directly: each starts with a carriage return and
        // has no line feed, which is what rewrites the line in place. The last count ends in a
        // full stop instead of an ellipsis and may appear once only.
        EXPECT_THAT(seen, HasSubstr("\rРисунки: 0 из 15…\rРисунки: 1 из 15…"));
        EXPECT_EQ(testing::Times(seen, "\rРисунки: 15 из 15."), 1) << seen;
    } else {
        EXPECT_THAT(seen, Not(HasSubstr("Рисунки:")));
    }
    // Files get nothing of it (a terminal's own line ends are \r\n: only a pipe is looked at).
    for (const char* file : {"said.txt", "errors.txt"}) {
        // Only the file named in the row's redirection exists; the other is passed over.
        if (!fs::exists(dir_.Path() / file)) continue;
        const std::string text = Slurp(dir_.Path() / file);
        EXPECT_THAT(text, Not(HasSubstr("Рисунки:"))) << file;
        EXPECT_THAT(text, Not(HasSubstr("\r"))) << file;
    }
    if (!c.terminal) {
        EXPECT_THAT(seen, Not(HasSubstr("\r")));
    }
    // The report goes where standard output goes, whole.
    const std::string report = std::string(c.redirect).starts_with(">") ? "said.txt" : "seen.txt";
    EXPECT_EQ(testing::Times(Slurp(dir_.Path() / report), "Тест собран"), 1) << report;
}

// The middle rows separate the two streams. With the output in a file the progress still shows,
// because standard error is the terminal; with the errors in a file it does not, although standard
// output is the terminal.
INSTANTIATE_TEST_SUITE_P(
    BuildCommand, Progress,
    ::testing::Values(ProgressCase{"both_at_a_terminal", true, "", true},
                      ProgressCase{"output_to_a_file", true, ">said.txt", true},
                      ProgressCase{"errors_to_a_file", true, "2>errors.txt", false},
                      ProgressCase{"both_piped", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// The time build adds to its progress line: over a second only, in tenths cut.
TEST(BuildCommandTime, IsSaidOverASecondInTenths) {
    using std::chrono::milliseconds;
    EXPECT_EQ(cli::TimeTaken(milliseconds(0)), "");
    // The limit applies to the time as it would be shown: 1099 ms cut to tenths is 1,0 s, not over
    // a second, so nothing is said, while 1100 ms is the first time that is.
    EXPECT_EQ(cli::TimeTaken(milliseconds(1099)), "");
    EXPECT_EQ(cli::TimeTaken(milliseconds(1100)), " за 1,1 с");
    // Cut, not rounded: 12399 ms is given as 12,3 and not 12,4. The decimal sign is a comma, and a
    // full minute below is still counted in seconds.
    EXPECT_EQ(cli::TimeTaken(milliseconds(12399)), " за 12,3 с");
    EXPECT_EQ(cli::TimeTaken(milliseconds(60000)), " за 60,0 с");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature and GCC through a macro of its own, so both
// are asked. The two conditions are nested because a compiler without __has_feature could not
// parse the call even behind an && in the same line.
#define GEOTEST_TESTS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GEOTEST_TESTS_UNDER_ASAN 1
#endif
// (AddressSanitizer reserves terabytes of address space: no limit on it can be set.)
#if !defined(_WIN32) && !defined(GEOTEST_TESTS_UNDER_ASAN)
// A large photo is decoded at the size it is shown, not whole: 49 megapixels whole would need
// far more than the 200 MB the build is given here; at an eighth of its sides, a few. Bytes left
// after its data make libjpeg complain; the teacher never sees that.
TEST_F(BuildCommand, ALargePhotoIsDecodedAtTheSizeShown) {
    dir_.Write("big.jpg", testing::FlatJpeg(7000, 7000, false, "leftover bytes"));
    dir_.Write("source.txt", Replace(Source(), "Рисунок: p1.bmp", "Рисунок: big.jpg"));
    // The limit counts in units of 1024 bytes and is set in the shell that starts the build, so
    // the test's own process keeps its memory. An eighth of 7000 is 875 pixels a side, about 0.77
    // million pixels instead of 49 million and still more than the area needs.
    const std::string command = "ulimit -v 200000 && cd '" + dir_.Path().string() + "' && '" +
                                testing::CliProgram() + "' build source.txt out >said.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string said = Slurp(dir_.Path() / "said.txt");
    EXPECT_THAT(said, HasSubstr("Тест собран"));
    // Standard error goes into the same file, so a complaint that libjpeg printed there by itself
    // would be found too.
    EXPECT_THAT(said, Not(HasSubstr("JPEG")));
    const TBitmap shown = DecodeBitmap(Slurp(Out() / "Pic/Pic 1.Bmp"));
    // The centre of the area lies inside the photo however wide the borders at its sides are. The
    // mask drops the topmost byte, which is not part of the colour.
    EXPECT_EQ(shown.At(160, 120) & 0xFFFFFF, 0x808080u);
}

// A machine with many cores and a memory limit: the threads that cannot be started are done
// without, the build whole (64 thread stacks would need more than the 200 MB given).
TEST_F(BuildCommand, ThreadsThatCannotStartAreDoneWithout) {
    dir_.Write("source.txt", Source());
    // The variable is written before the program's name, so it holds for this one command and
    // needs no ScopedVariable. The limit covers address space, which each thread's stack takes up
    // as soon as the thread is made, whether or not it is used.
    const std::string command = "ulimit -v 200000 && cd '" + dir_.Path().string() +
                                "' && GEOTEST_BUILD_THREADS=64 '" + testing::CliProgram() +
                                "' build source.txt out >said.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_THAT(Slurp(dir_.Path() / "said.txt"), HasSubstr("Тест собран"));
    // A question left to a thread that never started would have no picture or a wrong one, so the
    // files are counted and each one is decoded, not just the closing message looked for.
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(Out() / "Pic")) {
        EXPECT_EQ(DecodeBitmap(Slurp(entry.path())).Width, PictureAreaWidth) << entry.path();
        ++pictures;
    }
    EXPECT_EQ(pictures, QuestionCount);
}
#endif

TEST_F(BuildCommand, APictureCutShortIsAnErrorNotABlankPicture) {
    const std::string whole = testing::SolidBitmap(320, 240);
    // A third of the file would be 80 of the 240 rows, but the headers take up part of it, so the
    // last row is incomplete and the message below counts 79.
    dir_.Write("cut.bmp", whole.substr(0, whole.size() / 3));
    // The literal is split after \x18 because the f that follows is a hexadecimal digit and would
    // be read as part of the escape. The length of 16 is given because the text begins with zero
    // bytes.
    dir_.Write("photo.heic", std::string("\0\0\0\x18"
                                         "ftypheic\0\0\0\0",
                                         16));
    const auto result =
        Build(Replace(Replace(Source(), "Рисунок: p1.bmp", "Рисунок: cut.bmp"),
                      "Вопрос 2\nРисунок: p2.bmp", "Вопрос 2\nРисунок: photo.heic"));
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: source.txt, строка 3: рисунок «cut.bmp»: файл BMP "
                          "обрывается раньше конца рисунка (повреждён или скопирован не до "
                          "конца): в нём 79 из 240 строк"));
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: source.txt, строка 8: рисунок «photo.heic»: это не рисунок "
                          "PNG, JPEG, GIF или BMP (похоже на снимок HEIC/AVIF с телефона): "
                          "сохраните его как JPEG"));
    EXPECT_FALSE(fs::exists(Out()));
}

// Ties the committed sample to its source. A deliberate change to the sample's source or to the
// bytes that build writes means the committed folders have to be built anew.
TEST(BuildSample, TheSampleIsWhatItsSourceBuilds) {
    TempDir dir;
    const auto result =
        RunCli(dir.Path(), {"build", (kSample / "source/geotest.txt").string(), "out"});
    ASSERT_EQ(result.status, 0) << result.out;
    int compared = 0;
    for (const char* folder : {"Question", "Pic", "Answer"}) {
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out" / folder)) {
            const fs::path committed = kSample / folder / entry.path().filename();
            EXPECT_EQ(Slurp(entry.path()), Slurp(committed)) << committed;
            ++compared;
        }
    }
    // The loop goes through the files just built, so a file the build failed to write would go
    // unnoticed there. Three folders of fifteen files make the 45.
    EXPECT_EQ(compared, 45);
}

struct SourceErrorCase {
    const char* name;
    // Receives the test's folder so that a row can add files of its own before the build, as the
    // one with a false picture does. Most rows only alter the text.
    std::function<std::string(TempDir&)> source;
    int line;  // 0: the file as a whole
    std::string says;
};

class SourceErrors : public ::testing::TestWithParam<SourceErrorCase> {};

// The message is looked for directly behind its file and line, so a right text at a wrong line
// fails. The expected words may be just the beginning of the message, and further errors are
// allowed here; OneError is the stricter test.
TEST_P(SourceErrors, NameTheLineAndWriteNothing) {
    TempDir dir;
    testing::WritePictures(dir);
    dir.Write("source.txt", GetParam().source(dir));
    const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
    EXPECT_EQ(result.status, 1) << result.out;
    const std::string where = GetParam().line == 0 ? "ошибка: source.txt: "
                                                   : "ошибка: source.txt, строка " +
                                                         std::to_string(GetParam().line) + ": ";
    EXPECT_THAT(result.out, HasSubstr(where + GetParam().says));
    EXPECT_THAT(result.out, HasSubstr("Тест не собран"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
}

// Offsets from QuestionLine(n) follow the layout of Source(): 0 is the header, 1 the picture, 2
// the answer and 3 the first line of text. Replace changes the first match only, so a row meant
// for a later question includes its number or picture name in the searched text, and one without
// them hits question 1.
INSTANTIATE_TEST_SUITE_P(
    BuildCommand, SourceErrors,
    ::testing::Values(
        SourceErrorCase{"fourteen_questions", [](TempDir&) { return Source(14); }, 0,
                        "в файле 14 вопросов из 15"},
        SourceErrorCase{
            "sixteen_questions",
            [](TempDir&) { return Source() + "Вопрос 16\nРисунок: p16.bmp\nОтвет: А\nтекст\n"; },
            QuestionLine(16), "вопросов больше 15"},
        SourceErrorCase{"question_out_of_order",
                        [](TempDir&) { return Replace(Source(), "Вопрос 3\n", "Вопрос 4\n"); },
                        QuestionLine(3), "ожидался «Вопрос 3»"},
        SourceErrorCase{"no_answer_line",
                        [](TempDir&) {
                            return Replace(Source(), "Вопрос 3\nРисунок: p3.bmp\nОтвет: А, В\n",
                                           "Вопрос 3\nРисунок: p3.bmp\n");
                        },
                        QuestionLine(3), "у вопроса 3 нет строки «Ответ: буквы»"},
        SourceErrorCase{"no_correct_letters",
                        [](TempDir&) {
                            // An answer line without letters is reported at the question's header,
                            // as a missing one is. An empty picture field, by contrast, is
                            // reported at its own line, as the rows further down show.
                            return Replace(Source(), "Вопрос 3\nРисунок: p3.bmp\nОтвет: А, В\n",
                                           "Вопрос 3\nРисунок: p3.bmp\nОтвет:\n");
                        },
                        QuestionLine(3), "у вопроса 3 не указаны правильные буквы"},
        SourceErrorCase{"letter_not_an_option",
                        [](TempDir&) { return Replace(Source(), "Ответ: А, В", "Ответ: А, Л"); },
                        QuestionLine(1) + 2, "«Л» не буква варианта (А Б В Г Д Е Ж З И К)"},
        SourceErrorCase{"latin_look_alike",
                        [](TempDir&) { return Replace(Source(), "Ответ: А, В", "Ответ: A, В"); },
                        QuestionLine(1) + 2,
                        "«A» не буква варианта (А Б В Г Д Е Ж З И К): "
                        "видимо, имелась в виду «А»"},
        SourceErrorCase{"lower_case_option",
                        [](TempDir&) { return Replace(Source(), "Ответ: А, В", "Ответ: А, ж"); },
                        QuestionLine(1) + 2,
                        "«ж» не буква варианта (А Б В Г Д Е Ж З И К): "
                        "видимо, имелась в виду «Ж»"},
        SourceErrorCase{"missing_picture",
                        [](TempDir&) {
                            return Replace(Source(), "Вопрос 5\nРисунок: p5.bmp",
                                           "Вопрос 5\nРисунок: нет.png");
                        },
                        QuestionLine(5) + 1, "рисунок «нет.png»: файл не найден"},
        // Fields present but empty.
        SourceErrorCase{"empty_picture_field",
                        [](TempDir&) { return Replace(Source(), "Рисунок: p5.bmp", "Рисунок:"); },
                        QuestionLine(5) + 1, "не указан файл рисунка"},
        SourceErrorCase{
            "picture_field_of_spaces",
            [](TempDir&) { return Replace(Source(), "Рисунок: p5.bmp", "Рисунок:   "); },
            QuestionLine(5) + 1, "не указан файл рисунка"},
        SourceErrorCase{
            "answer_field_of_spaces",
            [](TempDir&) { return Replace(Source(), "Ответ: А, В\n3.", "Ответ:  \n3."); },
            QuestionLine(3), "у вопроса 3 не указаны правильные буквы"},
        SourceErrorCase{"not_a_picture",
                        [](TempDir& d) {
                            // The extension promises a picture and the contents are plain text, so
                            // the row shows that the contents decide.
                            d.Write("text.png", "hello");
                            return Replace(Source(), "Вопрос 5\nРисунок: p5.bmp",
                                           "Вопрос 5\nРисунок: text.png");
                        },
                        QuestionLine(5) + 1,
                        "рисунок «text.png»: это не рисунок PNG, JPEG, GIF или BMP"},
        SourceErrorCase{
            "character_windows_1251_cannot_hold",
            [](TempDir&) { return Replace(Source(), "2. Какие страны?", "2. Какие страны? 😀"); },
            QuestionLine(2) + 3, "знак «😀» (U+1F600) нельзя записать в Windows-1251"},
        SourceErrorCase{
            "second_answer_line",
            [](TempDir&) { return Replace(Source(), "Ответ: А, В\n", "Ответ: А, В\nОтвет: Б\n"); },
            QuestionLine(1) + 3,
            "вторая строка «Ответ:» у вопроса 1 (первая — 4): впишите все буквы в одну"},
        SourceErrorCase{"second_picture_line",
                        [](TempDir&) {
                            return Replace(Source(), "Рисунок: p1.bmp\n",
                                           "Рисунок: p1.bmp\nРисунок: q.bmp\n");
                        },
                        QuestionLine(1) + 2,
                        "вторая строка «Рисунок:» у вопроса 1 (первая — 3): оставьте одну"},
        SourceErrorCase{"nul_byte_in_a_text",
                        [](TempDir&) {
                            // The zero byte is added as a string of length one. Written inside the
                            // literal it would end the text there when converted to std::string.
                            return Replace(Source(), "1. Какие страны?",
                                           "1. Какие" + std::string(1, '\0') + " страны?");
                        },
                        QuestionLine(1) + 3, "в строке нулевой байт (NUL)"},
        SourceErrorCase{"not_utf8",
                        [](TempDir&) {
                            // Only this one line holds bytes that are not UTF-8, so the error
                            // names the line. A source that is wholly in another encoding gets a
                            // single error for the file instead, as the OneError rows show.
                            return Replace(Source(), "2. Какие страны?", "2. \xCA\xE0\xEA\xE8\xE5");
                        },
                        QuestionLine(2) + 3, "строка не в UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// A source in another encoding, or a header with more after its number: one error, not one
// per line or a cascade over the following questions.
struct OneErrorCase {
    const char* name;
    // Takes no folder, unlike SourceErrorCase: these rows change nothing but the source's text or
    // encoding.
    std::function<std::string()> source;
    int line;
    std::string says;
};
class OneError : public ::testing::TestWithParam<OneErrorCase> {};

TEST_P(OneError, IsTheOnlyErrorSaid) {
    TempDir dir;
    testing::WritePictures(dir);
    dir.Write("source.txt", GetParam().source());
    const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
    EXPECT_EQ(result.status, 1) << result.out;
    const std::string where = GetParam().line == 0 ? "ошибка: source.txt: "
                                                   : "ошибка: source.txt, строка " +
                                                         std::to_string(GetParam().line) + ": ";
    EXPECT_THAT(result.out, HasSubstr(where + GetParam().says));
    // Counts over the whole output, so a follow-up error from another question or from the
    // pictures fails the row as well.
    EXPECT_EQ(testing::Times(result.out, "ошибка:"), 1) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    BuildCommand, OneError,
    ::testing::Values(
        OneErrorCase{"windows_1251_source", [] { return Utf8ToCp1251(Source()); }, 0,
                     "файл не в UTF-8, а, похоже, в Windows-1251 (ANSI)"},
        OneErrorCase{"koi8r_source", [] { return testing::Koi8r(Source()); }, 0,
                     "файл не в UTF-8, а, похоже, в KOI8-R: сохраните его в кодировке UTF-8 (или "
                     "iconv -f koi8-r -t utf-8)"},
        OneErrorCase{"cp866_source", [] { return testing::Cp866(Source()); }, 0,
                     "файл не в UTF-8, а, похоже, в CP866 (кодировка DOS): сохраните его в "
                     "кодировке UTF-8 (или iconv -f cp866 -t utf-8)"},
        OneErrorCase{"utf16_source",
                     [] {
                         // The text passes through std::filesystem::path only to be converted: a
                         // path made from a u8string is read as UTF-8 and can give its contents
                         // back as UTF-16.
                         const std::string utf8 = Source();
                         const std::u8string text(utf8.begin(), utf8.end());
                         return testing::Utf16(fs::path(text).u16string());
                     },
                     0, "файл сохранён в UTF-16 («Юникод» Блокнота)"},
        OneErrorCase{"answer_with_a_digit_for_ze",
                     [] { return Replace(Source(), "Ответ: А, В\n", "Ответ: Б Ж 3\n"); },
                     QuestionLine(1) + 2,
                     "«3» не буква варианта (А Б В Г Д Е Ж З И К): «3» — цифра, видимо, имелась в "
                     "виду буква «З»"},
        OneErrorCase{"answer_after_the_text",
                     [] {
                         // The answer line changes places with the text and so stands at offset 3.
                         // The misplaced line must be the only complaint: the question may not
                         // also be reported as having no answer. The picture row below does the
                         // same for the other field.
                         return Replace(Source(), "Ответ: А, В\n2. Какие страны?\n",
                                        "2. Какие страны?\nОтвет: А, В\n");
                     },
                     QuestionLine(2) + 3,
                     "строка «Ответ:» стоит после текста вопроса 2: перенесите её выше текста, под "
                     "строку «Вопрос 2»"},
        OneErrorCase{"picture_after_the_text",
                     [] {
                         return Replace(Source(),
                                        "Рисунок: p4.bmp\nОтвет: А, В\n4. Какие страны?\n",
                                        "Ответ: А, В\n4. Какие страны?\nРисунок: p4.bmp\n");
                     },
                     QuestionLine(4) + 3,
                     "строка «Рисунок:» стоит после текста вопроса 4: перенесите её выше текста, "
                     "под строку «Вопрос 4»"},
        OneErrorCase{"header_with_more_after_its_number",
                     [] { return Replace(Source(), "Вопрос 5\n", "Вопрос 5 (карта)\n"); },
                     QuestionLine(5),
                     "строка похожа на заголовок вопроса, но в ней «Вопрос 5 (карта)»: оставьте в "
                     "ней только «Вопрос 5»"}),
    [](const auto& info) { return std::string(info.param.name); });

// A word processor's document given as the source: named in one line with how to save it as
// text (the names a .docx and an .odt hold, uncompressed, in their zip headers).
std::string ZipHolding(const std::vector<std::string>& names) {
    // Builds just enough of a zip to be recognised: for each name a 30-byte local header, the name
    // and a few bytes of data. The fields between the signature and the name's length are filler,
    // so nothing could be unpacked from it. The length is written as one byte, with zeros after
    // it, so a name may have at most 255 characters.
    std::string zip;
    for (const std::string& name : names) {
        zip += std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + std::string(16, '\x11') +
               static_cast<char>(name.size()) + std::string(3, '\0') + name + "\x9C\xCB\x48\0\x01";
    }
    return zip + "PK\x05\x06";
}
// The common end of the messages for all four kinds of document. It begins with the comma because
// each row puts the name of the kind directly before it.
const char* const kSaveAsText =
    ", а не простой текст: сохраните его как текст в кодировке UTF-8 (Word: «Файл» → «Сохранить "
    "как», тип «Обычный текст», кодировка «Юникод (UTF-8)»; LibreOffice: «Файл» → «Сохранить "
    "как», тип «Текст (.txt)», кодировка «Юникод (UTF-8)»)";

// Uses the OneError test once more with a table of its own. The prefix has to differ from those of
// its other instantiations, or the test names would clash.
INSTANTIATE_TEST_SUITE_P(
    Documents, OneError,
    ::testing::Values(
        OneErrorCase{"docx",
                     [] {
                         return ZipHolding({"[Content_Types].xml", "_rels/.rels",
                                            "word/document.xml", "word/styles.xml"});
                     },
                     0, std::string("это документ Word (.docx)") + kSaveAsText},
        OneErrorCase{"odt",
                     [] {
                         return ZipHolding({"mimetype", "content.xml", "styles.xml"}) +
                                "application/vnd.oasis.opendocument.text";
                     },
                     0,
                     std::string("это документ LibreOffice или OpenOffice (.odt)") + kSaveAsText},
        OneErrorCase{"rtf",
                     [] {
                         // The body is the source in Windows-1251, which on its own is reported as
                         // a wrong encoding. Here the kind of document has to be recognised first,
                         // since advice on the encoding alone would not help with a word
                         // processor's file.
                         return "{\\rtf1\\ansi\\ansicpg1251\\deff0 {\\fonttbl}\n" +
                                Utf8ToCp1251(Source());
                     },
                     0, std::string("это документ RTF (.rtf)") + kSaveAsText},
        OneErrorCase{"doc",
                     [] {
                         // The 8 signature bytes and 504 zeros put 512 bytes before the text. The
                         // zeros and the Windows-1251 text would each be an error in a plain
                         // source, yet only the kind of document may be named.
                         return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") +
                                std::string(504, '\0') + Utf8ToCp1251(Source());
                     },
                     0, std::string("это документ Word 97–2003 (.doc)") + kSaveAsText}),
    [](const auto& info) { return std::string(info.param.name); });

// A header typed with a Latin letter, or deleted: one error at its line, the questions after it
// keeping their numbers (no cascade of numbering errors, no "14 questions of 15").
INSTANTIATE_TEST_SUITE_P(
    Headers, OneError,
    ::testing::Values(
        OneErrorCase{"latin_o_in_the_header",
                     [] { return Replace(Source(), "Вопрос 6\n", "Вопрoс 6\n"); }, QuestionLine(6),
                     "«Вопрoс 6» — в слове латинская буква o (напишите русскими)"},
        OneErrorCase{"latin_letters_in_the_header",
                     [] { return Replace(Source(), "Вопрос 6\n", "BOПPOC 6\n"); }, QuestionLine(6),
                     "«BOПPOC 6» — в слове латинские буквы B, O, P, C (напишите русскими)"},
        OneErrorCase{"latin_letter_in_a_field",
                     [] { return Replace(Source(), "Ответ: А, В\n4.", "Oтвет: А, В\n4."); },
                     QuestionLine(4) + 2,
                     "«Oтвет: А, В» — в слове латинская буква O (напишите русскими)"},
        OneErrorCase{"header_line_deleted", [] { return Replace(Source(), "Вопрос 6\n", ""); },
                     QuestionLine(6), "похоже, здесь не хватает строки «Вопрос 6»"},
        OneErrorCase{"header_line_deleted_with_blank_lines_around",
                     [] { return Replace(Source(), "Вопрос 6\n", "\n\n"); }, QuestionLine(6) + 2,
                     "похоже, здесь не хватает строки «Вопрос 6»"},
        OneErrorCase{"last_header_deleted", [] { return Replace(Source(), "Вопрос 15\n", ""); },
                     QuestionLine(15), "похоже, здесь не хватает строки «Вопрос 15»"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Latin letter drawn like a letter of a keyword, in either case, is named where it was
// typed: every letter of "Вопрос", "Рисунок" and "Ответ" that has a Latin twin, one at a time.
TEST(BuildCommandKeywords, EachLatinTwinOfAKeywordsLetterIsNamed) {
    // The two strings are read in parallel: a letter's position in the first gives its twin in the
    // second, so both must keep the same length and order.
    const std::u32string russian = U"аеорсухкмнтвАЕОРСУХКМНТВ", latin = U"aeopcyxkmhtbAEOPCYXKMHTB";
    struct Keyword {
        std::u32string word;
        std::string line;  // question 7's line as Source() writes it, after the word
        int offset;        // from QuestionLine(7)
    };
    // All the answer lines in Source() are alike, so the answer's rest reaches into the next line,
    // up to "7.", to pick out question 7. The header's number and the picture's name do this for
    // the other two words.
    const Keyword keywords[] = {{U"Вопрос", " 7\n", 0},        {U"ВОПРОС", " 7\n", 0},
                                {U"Рисунок", ": p7.bmp\n", 1}, {U"РИСУНОК", ": p7.bmp\n", 1},
                                {U"Ответ", ": А, В\n7.", 2},   {U"ОТВЕТ", ": А, В\n7.", 2}};
    TempDir dir;
    testing::WritePictures(dir);
    int tried = 0;
    for (const Keyword& k : keywords) {
        // What is searched for is the keyword as Source() spells it, with only its first letter
        // capital, even when the word tried is in capitals. The first letter is enough to tell the
        // three keywords apart.
        const std::string asWritten = (k.word[0] == U'В'   ? "Вопрос"
                                       : k.word[0] == U'Р' ? "Рисунок"
                                                           : "Ответ") +
                                      k.line;
        for (std::size_t i = 0; i < k.word.size(); ++i) {
            const std::size_t at = russian.find(k.word[i]);
            if (at == std::u32string::npos) continue;
            std::u32string typed = k.word;
            // Starts from the whole Russian word each time, so exactly one letter is wrong and the
            // message must speak of one letter in the singular.
            typed[i] = latin[at];
            std::string word;
            for (const char32_t c : typed) word += EncodeUtf8(c);
            dir.Write("source.txt", Replace(Source(), asWritten, word + k.line));
            const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
            EXPECT_EQ(result.status, 1) << word;
            EXPECT_THAT(result.out,
                        HasSubstr("ошибка: source.txt, строка " +
                                  std::to_string(QuestionLine(7) + k.offset) + ": «" + word));
            EXPECT_THAT(result.out, HasSubstr("в слове латинская буква " + EncodeUtf8(latin[at]) +
                                              " (напишите русскими)"));
            ++tried;
        }
    }
    EXPECT_EQ(tried, 32);  // В о р о с, Р с у н о к, О т в е т (п and и have none): 16, twice
}

// Answers written the ways letters are written elsewhere: together, with a bracket, or with an
// invisible character pasted in.
INSTANTIATE_TEST_SUITE_P(
    Answers, OneError,
    ::testing::Values(
        OneErrorCase{"letters_together",
                     [] { return Replace(Source(), "Ответ: А, В\n", "Ответ: БЖИ\n"); },
                     QuestionLine(1) + 2,
                     "«БЖИ»: пишите буквы ответа через пробел, без скобок и точек: «Б Ж И»"},
        OneErrorCase{"letter_with_a_bracket",
                     [] { return Replace(Source(), "Ответ: А, В\n", "Ответ: Б)\n"); },
                     QuestionLine(1) + 2,
                     "«Б)»: пишите буквы ответа через пробел, без скобок и точек: «Б»"},
        OneErrorCase{"letters_with_full_stops",
                     [] { return Replace(Source(), "Ответ: А, В\n", "Ответ: А. Б, ЖИ\n"); },
                     QuestionLine(1) + 2,
                     "«А. Б, ЖИ»: пишите буквы ответа через пробел, без скобок и точек: «А Б Ж И»"},
        OneErrorCase{"zero_width_space",
                     [] { return Replace(Source(), "Ответ: А, В\n", "Ответ: А,\u200BВ\n"); },
                     QuestionLine(1) + 2,
                     "в ответе невидимый знак U+200B: удалите его (сотрите ответ и впишите буквы "
                     "заново)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What is worth knowing but builds: said once, at its line.
struct SourceWarningCase {
    const char* name;
    std::function<std::string(const TempDir&)> source;
    int line;          // 0: nothing is said
    std::string says;  // after "замечание: source.txt, строка N: "
};
class SourceWarnings : public ::testing::TestWithParam<SourceWarningCase> {};

TEST_P(SourceWarnings, AreSaidOnceAndTheTestIsBuilt) {
    TempDir dir;
    testing::WritePictures(dir);
    dir.Write("source.txt", GetParam().source(dir));
    const auto result = RunCli(dir.Path(), {"build", "source.txt", "out"});
    EXPECT_EQ(result.status, 0) << result.out;
    // The count includes the source's name, so remarks that the check makes about the finished set
    // are not mistaken for warnings about the source.
    EXPECT_EQ(testing::Times(result.out, "замечание: source.txt"), GetParam().line == 0 ? 0 : 1)
        << result.out;
    if (GetParam().line != 0) {
        // The closing line feed makes this a comparison with the end of the message, too. The rows
        // must therefore give the whole text, unlike those for errors, which may stop early.
        EXPECT_THAT(result.out,
                    HasSubstr("замечание: source.txt, строка " + std::to_string(GetParam().line) +
                              ": " + GetParam().says + "\n"));
    }
}

// A question whose text is empty (a picture alone asks it) is built as an empty text, which
// check then names once.
TEST_F(BuildCommand, AnEmptyTextIsBuiltAndNamedOnce) {
    // Only the text line is taken out; the header and both fields stay. The file is still written,
    // with no bytes at all, because the set needs one for each question. The single remark comes
    // from the check at the end, which names the file and not a line of the source.
    const auto result = Build(Replace(Source(), "3. Какие страны?\n", ""));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(fs::file_size(Out() / "Question/Question 3.txt"), 0u);
    EXPECT_EQ(testing::Times(result.out, "Question/Question 3.txt: файл пуст"), 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("Итог: ошибок 0, замечаний 1."));
}

// Question n's picture under another name (written anew: on Windows a rename that changes only
// the letter case may keep the old name).
std::string MovedPicture(const TempDir& d, int n, const std::string& to) {
    // The order matters on a disk that ignores letter case, where both names mean the same file:
    // writing first and removing afterwards would delete the new picture. Source() is returned so
    // that a row which needs no change to the text can be this one call.
    const std::string bytes = Slurp(d.Path() / testing::PictureOf(n));
    fs::remove(d.Path() / testing::PictureOf(n));
    d.Write(to, bytes);
    return Source();
}

std::vector<SourceWarningCase> WarningRows() {
    std::vector<SourceWarningCase> rows = {
        SourceWarningCase{"eleventh_option",
                          [](const TempDir&) {
                              // The added options follow the text at offset 3, so «А)» is at 4 and
                              // «Л)» at 5. Only the second is warned about, since «А» has a box to
                              // tick.
                              return Replace(Source(), "3. Какие страны?\n",
                                             "3. Какие страны?\nА) Чад\nЛ) Мали\n");
                          },
                          QuestionLine(3) + 5,
                          "вариант «Л)» ученик отметить не сможет: флажков десять, А Б В Г Д Е Ж "
                          "З И К (без Й)"},
        SourceWarningCase{"option_lettered_short_i",
                          [](const TempDir&) {
                              // «Й» stands between «И» and «К» in the alphabet but is not among
                              // the ten letters, so the neighbours pass without a word. The blank
                              // before it shows that an indented option is recognised as well.
                              return Replace(Source(), "3. Какие страны?\n",
                                             "3. Какие страны?\nИ) Чад\n Й) Мали\nК) Нигер\n");
                          },
                          QuestionLine(3) + 5,
                          "вариант «Й)» ученик отметить не сможет: флажков десять, А Б В Г Д Е Ж "
                          "З И К (без Й)"},
        SourceWarningCase{
            "one_picture_for_two_questions",
            [](const TempDir&) { return Replace(Source(), "Рисунок: p2.bmp", "Рисунок: p1.bmp"); },
            QuestionLine(2) + 1,
            "рисунок «p1.bmp» — тот же файл, что у вопроса 1: ученик увидит одну "
            "картинку в двух вопросах (не забыли ли её заменить?)"},
        SourceWarningCase{"one_text_for_two_questions",
                          [](const TempDir&) {
                              // The texts in Source() differ only in the number they begin with,
                              // so changing the 5 to a 2 makes two of them equal. The warning
                              // stands at the header of the later question and names the earlier
                              // one.
                              return Replace(Source(), "5. Какие страны?", "2. Какие страны?");
                          },
                          QuestionLine(5),
                          "текст вопроса 5 слово в слово совпадает с текстом вопроса 2 (не "
                          "скопирован ли вопрос по ошибке?)"},
        SourceWarningCase{"picture_named_in_other_case",
                          [](const TempDir& d) { return MovedPicture(d, 7, "P7.BMP"); },
                          QuestionLine(7) + 1,
                          "рисунок «p7.bmp» взят из файла «P7.BMP»: имя записано иначе (регистр "
                          "букв или запись знаков), и на другом компьютере файл может не найтись: "
                          "исправьте имя"},
        SourceWarningCase{"folder_named_in_other_case_with_a_backslash",
                          [](const TempDir& d) {
                              // The folder differs in letter case and the separator is a
                              // backslash. The message quotes the name as written in the source
                              // and the file as found, with a slash; the next row shows that the
                              // backslash by itself is no reason for a warning.
                              fs::create_directory(d.Path() / "Pictures");
                              MovedPicture(d, 7, "Pictures/p7.bmp");
                              return Replace(Source(), "Рисунок: p7.bmp",
                                             "Рисунок: pictures\\p7.bmp");
                          },
                          QuestionLine(7) + 1,
                          "рисунок «pictures\\p7.bmp» взят из файла «Pictures/p7.bmp»: имя "
                          "записано иначе (регистр букв или запись знаков), и на другом "
                          "компьютере файл может не найтись: исправьте имя"},
        // A backslash separates folders, as on Windows: nothing to say.
        SourceWarningCase{"backslash_between_folders",
                          [](const TempDir& d) {
                              fs::create_directories(d.Path() / "pics/maps");
                              MovedPicture(d, 7, "pics/maps/p7.bmp");
                              return Replace(Source(), "Рисунок: p7.bmp",
                                             "Рисунок: pics\\maps\\p7.bmp");
                          },
                          0, ""},
        // «й» written as «и» and a combining breve (a Mac's way), either in the source or on disk.
        SourceWarningCase{"short_i_decomposed_in_the_source",
                          [](const TempDir& d) {
                              MovedPicture(d, 7, "край.bmp");
                              return Replace(Source(), "Рисунок: p7.bmp",
                                             "Рисунок: кра\u0438\u0306.bmp");
                          },
                          QuestionLine(7) + 1,
                          "рисунок «кра\u0438\u0306.bmp» взят из файла «край.bmp»: имя записано "
                          "иначе (регистр букв или запись знаков), и на другом компьютере файл "
                          "может не найтись: исправьте имя"},
        SourceWarningCase{"short_i_decomposed_on_disk",
                          [](const TempDir& d) {
                              // The name on disk differs in two ways at once, by the capital «К»
                              // and by the decomposed «й», so both have to be ignored together for
                              // the file to be found. In the row above only the decomposition
                              // differs.
                              MovedPicture(d, 7, "Кра\u0438\u0306.bmp");
                              return Replace(Source(), "Рисунок: p7.bmp", "Рисунок: край.bmp");
                          },
                          QuestionLine(7) + 1,
                          "рисунок «край.bmp» взят из файла «Кра\u0438\u0306.bmp»: имя записано "
                          "иначе (регистр букв или запись знаков), и на другом компьютере файл "
                          "может не найтись: исправьте имя"},
    };
    return rows;
}

INSTANTIATE_TEST_SUITE_P(BuildCommand, SourceWarnings, ::testing::ValuesIn(WarningRows()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Two files that the name matches only with letter case ignored: which is meant cannot be told.
TEST_F(BuildCommand, TwoFilesMatchingOnlyInOtherCaseAreAnError) {
    // After the rename and the write, neither file has exactly the name p9.bmp, so no exact match
    // settles the choice. The test needs a disk that tells letter case apart; elsewhere the second
    // file would replace the first.
    fs::rename(dir_.Path() / "p9.bmp", dir_.Path() / "P9.bmp");
    dir_.Write("p9.BMP", testing::SolidBitmap(320, 240, 0xFF0000));
    const auto result = Build(Source());
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: source.txt, строка " + std::to_string(QuestionLine(9) + 1) +
                          ": рисунок «p9.bmp»: подходят файлы «P9.bmp», «p9.BMP», имена которых "
                          "различаются только регистром букв или записью знаков: оставьте "
                          "один или напишите имя в точности\n"));
    // The ambiguity must not also be reported as a missing file, which would send the teacher
    // looking for a picture that is there twice.
    EXPECT_THAT(result.out, Not(HasSubstr("не найден")));
    EXPECT_FALSE(fs::exists(Out()));
}
#endif

// A no-break space, which an editor may put after "Вопрос" or a colon unseen, is taken as a
// space: the source builds as if it were one.
TEST_F(BuildCommand, NoBreakSpacesInHeadersAndFieldsAreSpaces) {
    // Covers the places where such a space may stand: between the word and its number, after each
    // field's colon, and between two answer letters. The key of question 3 and the text of
    // question 2 prove that both were read as usual.
    std::string source = Replace(Source(), "Вопрос 2\n", "Вопрос\u00A02\n");
    source = Replace(source, "Рисунок: p3.bmp\nОтвет: А, В\n3.",
                     "Рисунок:\u00A0p3.bmp\nОтвет:\u00A0А,\u00A0В\n3.");
    const auto result = Build(source);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 3.txt"), Utf8ToCp1251("А\r\nВ\r\n"));
    EXPECT_EQ(Slurp(Out() / "Question/Question 2.txt"), Utf8ToCp1251("2. Какие страны?\r\n"));
}

// A "#" line inside a question is skipped, with a warning naming it: it may be text, between
// two lines of the text, right after the fields (a first sentence numbered "#1."), or after the
// last line. Before the first question it is a comment, nothing said.
TEST_F(BuildCommand, ACommentInsideAQuestionIsAWarning) {
    struct Case {
        const char* name;
        std::string from, to;
        int line;  // of the "#" line, from question 3's header
        std::string text;
    };
    // The offset is that of the "#" line itself. In the first row the text stands at 3, the
    // comment at 4 and the option after it at 5, and the built text holds the first and the last
    // of them only.
    const Case cases[] = {
        {"between_text_lines", "3. Какие страны?\n", "3. Какие страны?\n# 1 в мире\nА) Чад\n", 4,
         "3. Какие страны?\r\nА) Чад\r\n"},
        {"right_after_the_fields", "3. Какие страны?\n", "#3. Какие страны?\nА) Чад\n", 3,
         "А) Чад\r\n"},
        {"after_the_last_line", "3. Какие страны?\n", "3. Какие страны?\n# Китай\n", 4,
         "3. Какие страны?\r\n"},
    };
    for (const Case& c : cases) {
        // All the cases build into the same folder, so each replaces the set of the one before.
        const auto result = Build(Replace(Source(), c.from, c.to), {"--force"});
        EXPECT_EQ(result.status, 0) << c.name << result.out;
        EXPECT_THAT(
            result.out,
            HasSubstr("замечание: source.txt, строка " + std::to_string(QuestionLine(3) + c.line) +
                      ": строка в вопросе 3 начинается с # и пропущена как "
                      "комментарий (если это текст, поставьте перед # пробел)"));
        EXPECT_EQ(Slurp(Out() / "Question/Question 3.txt"), Utf8ToCp1251(c.text)) << c.name;
    }
    // The source's own comment lines, before the first question, are no warning.
    const auto clean = Build(Source(), {"--force"});
    EXPECT_THAT(clean.out, Not(HasSubstr("замечание")));
}

TEST_F(BuildCommand, AnExistingDataSetIsReplacedOnlyWithForce) {
    // The three folders are written in lower or upper case on purpose: they must be recognised as
    // a data set although build itself would write Question, Pic and Answer.
    dir_.Write("out/question/Question 1.txt", "teacher's");  // any letter case counts
    dir_.Write("out/PIC/Pic 1.Bmp", testing::SolidBitmap(320, 240));
    dir_.Write("out/answer/Answer 1.txt", "\xC0\r\n");
    dir_.Write("out/notes.txt", "kept");
    auto result = Build(Source());
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("уже есть набор"));
    // The refusal leaves the teacher's file untouched. Only the run with --force below may replace
    // it.
    EXPECT_EQ(Slurp(Out() / "question/Question 1.txt"), "teacher's");

    result = Build(Source(), {"--force"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Slurp(Out() / "Question/Question 1.txt"), Utf8ToCp1251("1. Какие страны?\r\n"));
    EXPECT_EQ(Slurp(Out() / "notes.txt"), "kept");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Out()))
        names.push_back(entry.path().filename().string());
    // A folder's entries come in no fixed order, so they are sorted. Capitals sort before small
    // letters, which puts notes.txt last.
    std::sort(names.begin(), names.end());
    // The exact list shows that the old folders in other letter case are gone and not left beside
    // the new ones, that no working folder stays behind, and that the teacher's own file survives.
    EXPECT_EQ(names, (std::vector<std::string>{"Answer", "Pic", "Question", "notes.txt"}));
}

TEST_F(BuildCommand, AFailedBuildLeavesTheDataSetAsItWas) {
    ASSERT_EQ(Build(Source()).status, 0);
    const std::string before = Slurp(Out() / "Answer/Answer 15.txt");
    // The last question's picture is missing: found only after fourteen were read.
    const auto result =
        Build(Replace(Replace(Source(), "Ответ: А, В", "Ответ: Б"), "Вопрос 15\nРисунок: p15.bmp",
                      "Вопрос 15\nРисунок: gone.bmp"),
              {"--force"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 1.txt"), Utf8ToCp1251("А\r\nВ\r\n"));
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 15.txt"), before);
}

TEST_F(BuildCommand, LeftoversOfAnInterruptedBuildAreCleared) {
    // Stands for a build stopped half way: a partly written new set in the staging folder and,
    // below, an old one moved aside.
    dir_.Write((SwapStaging("out") / "Question/Question 1.txt").string(), "half");
    dir_.Write((SwapAside("out") / "Pic/Pic 1.Bmp").string(), "old");
    // Runs without --force. The output folder itself does not exist yet, so the leftovers must
    // neither count as an existing set nor get in the way of the new one.
    ASSERT_EQ(Build(Source()).status, 0);
    EXPECT_FALSE(fs::exists(SwapStaging(Out())));
    EXPECT_FALSE(fs::exists(SwapAside(Out())));
}

}  // namespace
}  // namespace geotest
