// Suite: geotest-cli check end to end: the printed Russian lines and exit status on the sample
// and a few broken copies (the findings themselves are tested in check/tests), and --fix-encoding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "platform/QuestionText.h"
#include "testing/NamedCase.h"
#include "testing/OldCodePages.h"
#include "testing/Sample.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "testing/Utf16.h"
#include "tools/tests/CliRunner.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using testing::CopySample;
using testing::kSample;
using testing::PrintTo;
using testing::RunCli;
using testing::Slurp;
using testing::TempDir;
namespace fs = std::filesystem;

TEST(CheckCommand, TheSampleDataSetIsReady) {
    // This run works on kSample itself, while the tests below that alter a data set take a
    // CopySample into a TempDir first. Keep the command a plain check here: with --fix-encoding it
    // could write into the shared sample.
    const auto result = RunCli(kSample, {"check"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out, HasSubstr("Итог: ошибок 0, замечаний 0. Тест можно проводить."));
    // The newline straight after «найден» matters. A file found under another letter case gets a
    // note in brackets there, as the other_letter_case row expects, so this line holds only if the
    // name matches exactly.
    EXPECT_THAT(result.out, HasSubstr("ок: Pic/Pic 1.Bmp: найден\n"));
}

// A count of zero or less gives an empty string. The line is joined as it stands, so callers put
// their own line break in it.
std::string Repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// One row of the table: a single change to a fresh copy of the sample, and what check must then
// print and return. The name becomes part of the GoogleTest test name, so it must be unique among
// the rows and use only letters, digits and underscores.
struct Breakage {
    const char* name;
    // Runs after the sample has been copied, so a row may overwrite, delete or read the sample's
    // files through the TempDir it is given.
    std::function<void(const TempDir&)> make;
    // 1 when the change causes an error, 0 when it causes only a warning or an accepted
    // difference. It also decides whether the summary must forbid the test.
    int status;
    // A part of the output, not the whole of it. Where the text ends in a newline, the row also
    // proves that nothing follows on that line, such as a hint that does not belong there; where
    // it stops earlier, the rest of the line is left open.
    std::string says;
};

class CheckFinding : public ::testing::TestWithParam<Breakage> {};

TEST_P(CheckFinding, IsReportedWithItsFile) {
    TempDir dir;
    CopySample(dir);
    // The change has to come after the copy, or the copied files would overwrite it. Each row has
    // its own folder, so one row's findings cannot show up in another's.
    GetParam().make(dir);
    const auto result = RunCli(dir.Path(), {"check"});
    EXPECT_EQ(result.status, GetParam().status) << result.out;
    EXPECT_THAT(result.out, HasSubstr(GetParam().says));
    // The summary says whether the test may be given.
    const bool forbidden =
        result.out.find("Тест проводить нельзя, пока ошибки не исправлены.") != std::string::npos;
    // Compared both ways: a row with status 1 must have the forbidding line, and a row with status
    // 0 must not. A warning that wrongly forbade the test fails here even if its own text is
    // right.
    EXPECT_EQ(forbidden, GetParam().status == 1) << result.out;
}

// Takes a single file or a folder with all it holds. remove_all does not complain about a path
// that is absent, so a mistyped name would leave the sample whole and show only as a failed
// expectation later.
void Remove(const TempDir& d, const char* relative) {
    fs::remove_all(d.Path() / relative);
}

// The rows, with those only POSIX can make.
std::vector<Breakage> Rows() {
    // Russian literals here are UTF-8 bytes, so writing one unconverted makes a UTF-8 file.
    // Windows-1251 bytes come from Utf8ToCp1251 or from escapes: \xC0 is А, \xC1 Б, \xC2 В, \xC6
    // Ж, \xC9 Й, \xE2 the small в. A hex escape runs on through every hex digit after it, so check
    // the next character when editing one. Of the two build rows, a journal left behind is an
    // error, while a leftover staging folder alone is a warning.
    std::vector<Breakage> rows = {

        Breakage{"other_letter_case",
                 [](const TempDir& d) {
                     // Written anew: a rename that changes only the case may keep the old name.
                     const std::string bytes = Slurp(d.Path() / "Pic/Pic 3.bmp");
                     // The bytes were read just above, so the file can go. It must go before the
                     // write: where the file system ignores case, writing first would reuse the
                     // old entry with its old name.
                     fs::remove(d.Path() / "Pic/Pic 3.bmp");
                     d.Write("Pic/PIC 3.BMP", bytes);
                 },
                 0, "ок: Pic/PIC 3.BMP: найден (программа ищет «Pic/Pic 3.bmp»"},
        Breakage{"missing_answer_folder", [](const TempDir& d) { Remove(d, "Answer"); }, 1,
                 "ошибка: Answer/Answer 15.txt: нет папки для этого файла"},
        Breakage{"invalid_picture",
                 [](const TempDir& d) {
                     // Swaps the first two bytes, the BM signature that opens a BMP file, for BA
                     // and keeps the rest. The signature is thus the only thing wrong with the
                     // picture.
                     d.Write("Pic/Pic 7.bmp", "BA" + testing::SolidBitmap(4, 4).substr(2));
                 },
                 1,
                 "ошибка: Pic/Pic 7.bmp: программа покажет «Bitmap image is not valid.» (сохраните "
                 "картинку заново как BMP или соберите тест командой geotest-cli build)\n"},
        // The hint to save again as BMP is for pictures only.
        Breakage{"text_over_box_capacity",
                 [](const TempDir& d) {
                     // One character past the limit, the smallest text that must be refused. Plain
                     // Latin letters keep encoding findings out of this row.
                     d.Write("Question/Question 3.txt", std::string(MemoCapacity + 1, 'a'));
                 },
                 1,
                 "ошибка: Question/Question 3.txt: программа покажет «Text exceeds memo "
                 "capacity.»\n"},
        Breakage{"large_picture",
                 [](const TempDir& d) { d.Write("Pic/Pic 8.bmp", testing::SolidBitmap(640, 480)); },
                 0, "замечание: Pic/Pic 8.bmp: картинка 640×480 больше области 320×240"},
        Breakage{"utf8_text",
                 [](const TempDir& d) {
                     // The literal goes to the file unconverted, as UTF-8 without a mark, so the
                     // encoding has to be recognised from the letters' bytes alone.
                     d.Write("Question/Question 6.txt", "Какие страны?\r\nА) Чад\r\n");
                 },
                 1, "ошибка: Question/Question 6.txt: текст сохранён в UTF-8"},
        Breakage{"utf16_text",
                 [](const TempDir& d) {
                     d.Write("Question/Question 6.txt", testing::Utf16(u"Какие страны?\r\n"));
                 },
                 1, "ошибка: Question/Question 6.txt: текст сохранён в UTF-16 («Юникод» Блокнота)"},
        Breakage{
            "picture_cut_short",
            [](const TempDir& d) {
                // Keeps the 54 bytes of headers and 60 rows of 960 bytes (320 pixels of 3 bytes,
                // already a multiple of four, so no padding). 60 of 240 rows is the 25% in the
                // message. The headers still promise the full size, and the finding is only a
                // warning.
                d.Write("Pic/Pic 8.bmp", testing::SolidBitmap(320, 240).substr(0, 54 + 960 * 60));
            },
            0, "замечание: Pic/Pic 8.bmp: файл картинки 320×240 обрывается: в нём 25% её строк"},
        Breakage{
            "interrupted_build",
            [](const TempDir& d) { d.Write(SwapJournal({}).string(), "geotest folder swap 1\n"); },
            1,
            "ошибка: .: сборка теста в эту папку была прервана, набор может быть неполным "
            "(завершите её: geotest-cli build --finish .)"},
        Breakage{"name_twins",
                 [](const TempDir& d) { d.Write("\xD0\x90nswer/Answer 1.txt", "\xC0\r\n"); }, 0,
                 "замечание: .: имена Answer, Аnswer различаются только регистром букв или "
                 "похожими русскими и латинскими буквами: программа возьмёт одно из них, а при "
                 "копировании на Windows или флешку останется одно"},
        Breakage{"build_leftovers",
                 [](const TempDir& d) { d.MakeDir((SwapStaging({}) / "Pic").string()); }, 0,
                 "замечание: .: прерванная сборка оставила в папке скрытые " +
                     SwapStaging({}).string() +
                     ": набор цел, а их уберёт geotest-cli build --finish ."},
        Breakage{"koi8r_text",
                 [](const TempDir& d) {
                     // Russian letters in KOI8-R use byte values that are also letters in
                     // Windows-1251, so the file holds no invalid byte. It reads as the wrong
                     // letters, which is what the message tells the user.
                     d.Write("Question/Question 6.txt",
                             testing::Koi8r("Какие страны входят в ОПЕК?\r\n"));
                 },
                 1,
                 "ошибка: Question/Question 6.txt: текст сохранён в кодировке KOI8-R, а не в "
                 "Windows-1251: ученик увидит вместо русских букв непонятные знаки (исправить: "
                 "geotest-cli check --fix-encoding)\n"},
        Breakage{"text_after_a_utf8_mark",
                 [](const TempDir& d) {
                     // Only the three mark bytes belong to UTF-8; what follows is Windows-1251.
                     // Read as Windows-1251 the mark is EF = п, BB = », BF = ї, the «п»ї» of the
                     // message.
                     d.Write("Question/Question 6.txt",
                             "\xEF\xBB\xBF" + Utf8ToCp1251("Какие страны?\r\n"));
                 },
                 1,
                 "ошибка: Question/Question 6.txt: текст в Windows-1251, но начинается с метки "
                 "UTF-8 (BOM): ученик увидит в его начале «п»ї» (исправить: geotest-cli check "
                 "--fix-encoding)\n"},
        Breakage{"cp866_key",
                 [](const TempDir& d) { d.Write("Answer/Answer 6.txt", "\x80\r\n\x82\r\n"); }, 1,
                 "ошибка: Answer/Answer 6.txt: ключ сохранён в кодировке CP866, а не в "
                 "Windows-1251: ни одна его строка не совпадёт с буквой варианта (исправить: "
                 "geotest-cli check --fix-encoding)\n"},
        Breakage{"key_after_a_utf8_mark",
                 [](const TempDir& d) {
                     // The key is А and В with the mark joined to the first line. That line is
                     // then four bytes instead of one letter and cannot match, while the second
                     // line is unharmed; hence the message speaks of the first line only.
                     d.Write("Answer/Answer 6.txt", "\xEF\xBB\xBF\xC0\r\n\xC2\r\n");
                 },
                 1,
                 "ошибка: Answer/Answer 6.txt: ключ начинается с метки UTF-8 (BOM): его первая "
                 "строка не совпадёт с буквой варианта (исправить: geotest-cli check "
                 "--fix-encoding)\n"},
        Breakage{"eleventh_option",
                 [](const TempDir& d) {
                     // Three options are enough to raise this, because it is the letter Л that has
                     // no check box, not the number of options. The line number counts the
                     // question itself: «Где?» is 1, А is 2, К is 3, Л is 4.
                     d.Write("Question/Question 3.txt",
                             Utf8ToCp1251("Где?\r\nА) Чад\r\nК) Мали\r\nЛ) Нигер\r\n"));
                 },
                 0,
                 "замечание: Question/Question 3.txt: строка 4: вариант «Л)» ученик отметить не "
                 "сможет: флажков десять, А Б В Г Д Е Ж З И К (без Й)\n"},
        Breakage{"text_same_as_an_earlier_question",
                 [](const TempDir& d) {
                     // The later question receives the copy, so the finding is expected on
                     // question 5 and names question 2 as the earlier one.
                     d.Write("Question/Question 5.txt",
                             Slurp(d.Path() / "Question/Question 2.txt"));
                 },
                 0,
                 "замечание: Question/Question 5.txt: текст слово в слово совпадает с текстом "
                 "вопроса 2 (не скопирован ли вопрос по ошибке?)\n"},
        Breakage{
            "picture_same_as_an_earlier_question",
            [](const TempDir& d) { d.Write("Pic/Pic 9.bmp", Slurp(d.Path() / "Pic/Pic 4.bmp")); },
            0,
            "замечание: Pic/Pic 9.bmp: та же картинка, что у вопроса 4: ученик увидит её в "
            "обоих вопросах (не забыли ли её заменить?)\n"},
        Breakage{"utf8_key", [](const TempDir& d) { d.Write("Answer/Answer 6.txt", "А\r\nВ\r\n"); },
                 1, "ошибка: Answer/Answer 6.txt: ключ сохранён в UTF-8"},
        Breakage{"lower_case_letter",
                 [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "\xC0\r\n\xE2\r\n"); }, 1,
                 "ошибка: Answer/Answer 9.txt: строка 2 «в» не называет ни одного варианта: "
                 "строчная буква, а нужна заглавная: напишите «В»"},
        Breakage{"latin_letter", [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "K\r\n"); },
                 1,
                 "ошибка: Answer/Answer 9.txt: строка 1 «K» не называет ни одного варианта: "
                 "латинская буква, а нужна русская: напишите русскую «К»"},
        Breakage{"short_i", [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "\xC9\r\n"); }, 1,
                 "строка 1 «Й» не называет ни одного варианта: буквы Й среди вариантов нет"},
        Breakage{"duplicate_letter",
                 [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "\xC0\n\xC0\n"); }, 0,
                 "буква А стоит в 2 строках"},
        Breakage{"long_text",
                 [](const TempDir& d) {
                     std::string text;
                     // Twenty short lines, so the estimate of lines in the message equals the
                     // number written. The later row with 21 lines pins the other word form: 20
                     // строк, but 21 строки.
                     for (int i = 0; i < 20; ++i) text += "line\r\n";
                     d.Write("Question/Question 10.txt", text);
                 },
                 0, "замечание: Question/Question 10.txt: текст занимает около 20 строк"},
        Breakage{"zero_byte_in_a_text",
                 [](const TempDir& d) {
                     // The length is given because a string built from the literal alone would end
                     // at the zero byte. It counts 7 bytes for «first» and its line break, 3 for
                     // «sec», 1 for the zero and 5 for «ond» and its break: 16. The three letters
                     // after the zero are the «3 знака» of the message. Change the length along
                     // with the text.
                     d.Write("Question/Question 4.txt", std::string("first\r\nsec\0ond\r\n", 16));
                 },
                 0,
                 "замечание: Question/Question 4.txt: в строке 2 стоит нулевой байт: программа "
                 "покажет текст только до него, и ученик не увидит остального (3 знака, начиная "
                 "с «ond»"},
        // Counts in the form Russian gives them.
        Breakage{"letter_twice",
                 [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "\xC1\r\n\xC1\r\n"); }, 0,
                 "замечание: Answer/Answer 9.txt: буква Б стоит в 2 строках: за отмеченный "
                 "вариант засчитается 2 правильных ответа (оставьте"},
        Breakage{"letter_five_times",
                 [](const TempDir& d) { d.Write("Answer/Answer 9.txt", Repeated("\xC1\r\n", 5)); },
                 0,
                 "замечание: Answer/Answer 9.txt: буква Б стоит в 5 строках: за отмеченный "
                 "вариант засчитается 5 правильных ответов (оставьте"},
        Breakage{"zero_byte_hiding_one_sign",
                 [](const TempDir& d) {
                     // Counted the same way: 7 + 3 + 1 + 3 = 14, with one letter after the zero
                     // byte for the singular «1 знак».
                     d.Write("Question/Question 4.txt", std::string("first\r\nsec\0d\r\n", 14));
                 },
                 0, "(1 знак, начиная с «d»"},
        Breakage{"zero_byte_hiding_eleven_signs",
                 [](const TempDir& d) {
                     // The two elevens are unrelated. The first is the length of the literal up to
                     // and including its zero byte (7 + 3 + 1); the second is the number of hidden
                     // characters. Eleven takes «знаков», although numbers ending in 1 otherwise
                     // take the singular, as in «1 знак».
                     d.Write("Question/Question 4.txt",
                             std::string("first\r\nsec\0", 11) + std::string(11, 'x') + "\r\n");
                 },
                 0, "(11 знаков, начиная с «xxxxxxxxxxx»"},
        Breakage{
            "text_of_twenty_one_lines",
            [](const TempDir& d) { d.Write("Question/Question 10.txt", Repeated("line\r\n", 21)); },
            0, "замечание: Question/Question 10.txt: текст занимает около 21 строки, а в поле"},
        Breakage{"ctrl_z_in_a_key_line",
                 [](const TempDir& d) { d.Write("Answer/Answer 9.txt", "\xC1\x1A\xC6\r\n"); }, 1,
                 "ошибка: Answer/Answer 9.txt: строка 1: знак Ctrl-Z (конец файла в старых "
                 "редакторах) обрывает её, и программа не прочитает «Ж»"}};
#ifndef _WIN32
    // An ordinary open of a FIFO for reading waits until somebody writes to it, so this row also
    // shows that check comes to an end instead of hanging on such a name.
    rows.push_back(Breakage{"fifo_instead_of_key",
                            [](const TempDir& d) {
                                // The sample's key has to go first, since a FIFO cannot be made
                                // under a name already in use.
                                Remove(d, "Answer/Answer 2.txt");
                                d.MakeFifo("Answer/Answer 2.txt");
                            },
                            1, "ошибка: Answer/Answer 2.txt: это не обычный файл"});
#endif
    return rows;
}

// The generator turns the row's name into the test's suffix, so one row can be run by a filter
// such as DataSets/CheckFinding.IsReportedWithItsFile/utf8_key. Without it the rows would be known
// by their index, which shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(DataSets, CheckFinding, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCommand, FixEncodingRewritesUtf8FilesAndKeepsBackups) {
    TempDir dir;
    CopySample(dir);
    // The text starts with the UTF-8 mark and the key below has none, so one run covers both
    // forms. The expected text further down has no mark: it must be dropped, not converted.
    const std::string utf8Text =
        "\xEF\xBB\xBF"
        "Какие страны?\r\nА) Чад\r\n";
    const std::string utf8Key = "А\r\nВ\r\n";
    dir.Write("Question/Question 6.txt", utf8Text);
    dir.Write("Answer/Answer 6.txt", utf8Key);
    // Read before the run, to be compared after it: a file already in Windows-1251 must come
    // through byte for byte.
    const std::string untouched = Slurp(dir.Path() / "Question/Question 7.txt");

    const auto fixed = RunCli(dir.Path(), {"check", "--fix-encoding"});
    // Status 0 although the set started with two UTF-8 files: the exit status reflects the set as
    // it is after the conversion.
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    EXPECT_THAT(fixed.out,
                HasSubstr("ок: Answer/Answer 6.txt: переписан в Windows-1251, прежний файл "
                          "сохранён как Answer 6.txt.bak"));
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 6.txt"),
              Utf8ToCp1251("Какие страны?\r\nА) Чад\r\n"));
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 6.txt"), "\xC0\r\n\xC2\r\n");
    // The backups hold the original bytes, the mark included, so the conversion can be undone by
    // hand.
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 6.txt.bak"), utf8Text);
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 6.txt.bak"), utf8Key);
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 7.txt"), untouched);

    // Nothing else is written, and a second run finds nothing to do.
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    // The two backups and 45 other files. A temporary file left behind would raise the count, and
    // so would a file added to the sample, in which case this number has to follow.
    EXPECT_EQ(files, 47u);
    const auto again = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(again.status, 0);
    // The .bak files still hold UTF-8, so this also shows that backups are not taken for texts of
    // the set. The refusal «не переписан» contains the same word and is ruled out as well.
    EXPECT_THAT(again.out, Not(HasSubstr("переписан")));
}

TEST(CheckCommand, FixEncodingConvertsUtf16EitherByteOrder) {
    TempDir dir;
    CopySample(dir);
    dir.Write("Question/Question 8.txt", testing::Utf16(u"Какие страны?\r\nА) Чад\r\n"));
    // The flags differ from the defaults used for the text above, so one run meets two forms of
    // UTF-16. К is U+041A, and one of its two bytes is 1A, the value of Ctrl-Z; it must be read as
    // half of a letter, not as an end of file.
    dir.Write("Answer/Answer 8.txt", testing::Utf16(u"А\r\nК\r\n", false, false));
    const auto fixed = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 8.txt"),
              Utf8ToCp1251("Какие страны?\r\nА) Чад\r\n"));
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 8.txt"), "\xC0\r\n\xCA\r\n");
}

// KOI8-R and CP866 texts and keys, and Windows-1251 after a UTF-8 mark, are converted too, and the
// summary that follows no longer advises --fix-encoding.
TEST(CheckCommand, FixEncodingConvertsOldCodePagesAndDropsTheMark) {
    TempDir dir;
    CopySample(dir);
    // The number at the start keeps the three texts different. Were they the same, check would
    // warn about a text repeated from an earlier question, and the summary expected below has no
    // warnings.
    const auto text = [](char n) {
        return std::string(1, n) + ". Какие страны входят в ОПЕК?\r\nА) Иран\r\n";
    };
    // The three keys are different bytes for the same letters, А and В: E1 and F7 in KOI8-R, 80
    // and 82 in CP866, C0 and C2 after the mark. One expected value therefore serves them all. In
    // Windows-1251, E1 and F7 would be the small letters б and ч, yet this key must be recognised
    // as KOI8-R.
    const std::string files[][2] = {
        {"Question/Question 6.txt", testing::Koi8r(text('6'))},
        {"Question/Question 7.txt", testing::Cp866(text('7'))},
        {"Question/Question 8.txt", "\xEF\xBB\xBF" + Utf8ToCp1251(text('8'))},
        {"Answer/Answer 6.txt", "\xE1\r\n\xF7\r\n"},
        {"Answer/Answer 7.txt", "\x80\r\n\x82\r\n"},
        {"Answer/Answer 8.txt", "\xEF\xBB\xBF\xC0\r\n\xC2\r\n"},
    };
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    const auto fixed = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    EXPECT_THAT(fixed.out, HasSubstr("Итог: ошибок 0, замечаний 0."));
    for (const auto& [name, bytes] : files) {
        // In «Question/Question 6.txt» the digit stands at index 18: 9 characters for the folder
        // and slash, 8 for the word and 1 for the space. It rebuilds the text that was written to
        // that file. This works for one-digit questions only.
        EXPECT_EQ(Slurp(dir.Path() / name),
                  name.starts_with("Question") ? Utf8ToCp1251(text(name[18])) : "\xC0\r\n\xC2\r\n")
            << name;
        // Each backup has the bytes from before the run in their old encoding, whichever of the
        // conversions was applied.
        EXPECT_EQ(Slurp(dir.Path() / (name + ".bak")), bytes) << name;
    }
}

TEST(CheckCommand, FixEncodingLeavesWhatItCannotConvert) {
    TempDir dir;
    CopySample(dir);
    const std::string text = "Страны 🌍\r\n";
    // Only the emoji has no place in Windows-1251; the word before it could be converted. The file
    // must still be left whole, with no part converted and no substitute sign put in.
    dir.Write("Question/Question 2.txt", text);
    const auto result = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: Question/Question 2.txt: не переписан: в нём есть знаки, "
                          "которых нет в Windows-1251"));
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 2.txt"), text);
    // A backup belongs to a rewrite. Where the file was not rewritten, none may appear.
    EXPECT_FALSE(fs::exists(dir.Path() / "Question/Question 2.txt.bak"));

    // Damaged UTF-8: what its broken bytes meant cannot be told, so it is left as it is.
    const std::string damaged = "Какие \x96 страны?\r\n";
    // The byte 96 can only continue a UTF-8 character, and here it follows a space, so the text is
    // not valid UTF-8 although its letters are. This refusal has its own message, different from
    // the one for a sign that Windows-1251 lacks.
    dir.Write("Question/Question 2.txt", damaged);
    const auto again = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.out,
                HasSubstr("ошибка: Question/Question 2.txt: текст сохранён в UTF-8, и файл "
                          "повреждён"));
    EXPECT_EQ(Slurp(dir.Path() / "Question/Question 2.txt"), damaged);
    EXPECT_FALSE(fs::exists(dir.Path() / "Question/Question 2.txt.bak"));
}

// What a cut-off run leaves (a NAME.new, a backup of the same bytes) does not stop the next one;
// an older backup of other bytes is kept beside a new one.
TEST(CheckCommand, FixEncodingRecoversFromACutOffRunAndKeepsOlderBackups) {
    TempDir dir;
    CopySample(dir);
    const std::string utf8Key = "А\r\nВ\r\n";
    // Answer 6 and Answer 7 start with the same bytes and differ only in what lies beside them, so
    // the different backup names come from the leftovers alone.
    dir.Write("Answer/Answer 6.txt", utf8Key);
    dir.Write("Answer/Answer 6.txt.bak", utf8Key);     // copied, then cut off
    // Holds just the first of the key's two lines. The full key expected below shows that the
    // leftover is written anew and not simply moved into place.
    dir.Write("Answer/Answer 6.txt.new", "\xC0\r\n");  // written, then cut off
    dir.Write("Answer/Answer 7.txt", utf8Key);
    dir.Write("Answer/Answer 7.txt.bak", "an older backup");
    const auto fixed = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    // The newline after .bak tells this name from .bak.2: a backup with the same bytes is used
    // again and no second one is made.
    EXPECT_THAT(fixed.out,
                HasSubstr("ок: Answer/Answer 6.txt: переписан в Windows-1251, прежний файл "
                          "сохранён как Answer 6.txt.bak\n"));
    EXPECT_THAT(fixed.out,
                HasSubstr("ок: Answer/Answer 7.txt: переписан в Windows-1251, прежний файл "
                          "сохранён как Answer 7.txt.bak.2\n"));
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 6.txt"), "\xC0\r\n\xC2\r\n");
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 6.txt.bak"), utf8Key);
    EXPECT_FALSE(fs::exists(dir.Path() / "Answer/Answer 6.txt.new"));
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 7.txt.bak"), "an older backup");
    // The older backup keeps its name and content, and the new one takes the next name.
    // Overwriting .bak would lose bytes that exist nowhere else.
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 7.txt.bak.2"), utf8Key);
}

#ifndef _WIN32
// Through a link the file it points to is converted and the link stays; the file keeps its mode
// (and owner); a read-only file is not rewritten.
TEST(CheckCommand, FixEncodingKeepsLinksModesAndReadOnlyFiles) {
    TempDir dir;
    CopySample(dir);
    const std::string utf8Key = "А\r\nВ\r\n";
    dir.Write("keys/real 6.txt", utf8Key);
    // The sample's own key has to be removed first, because create_symlink throws if the name
    // exists.
    fs::remove(dir.Path() / "Answer/Answer 6.txt");
    fs::create_symlink(dir.Path() / "keys/real 6.txt", dir.Path() / "Answer/Answer 6.txt");
    // Set after the write, which creates the file. 0640 differs from the 0644 a new file gets
    // under the common umask 022, so a replacement that did not carry the mode over would show.
    fs::permissions(dir.Path() / "keys/real 6.txt", static_cast<fs::perms>(0640));
    dir.Write("Answer/Answer 7.txt", utf8Key);
    // The mode alone would not stop a rewrite that puts a new file in place of the old one: that
    // needs permission on the folder, not on the file.
    fs::permissions(dir.Path() / "Answer/Answer 7.txt", static_cast<fs::perms>(0444));
    const auto fixed = RunCli(dir.Path(), {"check", "--fix-encoding"});
    // is_symlink looks at the entry itself and does not follow it. Had the converted file replaced
    // the name in Answer, this would be an ordinary file and the test would fail.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "Answer/Answer 6.txt"));
    EXPECT_EQ(Slurp(dir.Path() / "keys/real 6.txt"), "\xC0\r\n\xC2\r\n");
    // The backup stands beside the file that was really changed, in keys, and not beside the link
    // in Answer.
    EXPECT_EQ(Slurp(dir.Path() / "keys/real 6.txt.bak"), utf8Key);
    EXPECT_EQ(fs::status(dir.Path() / "keys/real 6.txt").permissions(),
              static_cast<fs::perms>(0640));
    EXPECT_THAT(fixed.out,
                HasSubstr("ошибка: Answer/Answer 7.txt: не переписан: файл только для чтения"));
    // What --fix-encoding could not convert is named without advising it again.
    EXPECT_THAT(fixed.out,
                HasSubstr("ошибка: Answer/Answer 7.txt: ключ сохранён в UTF-8, а не в "
                          "Windows-1251: ни одна его строка не совпадёт с буквой варианта\n"));
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 7.txt"), utf8Key);
    EXPECT_EQ(fs::status(dir.Path() / "Answer/Answer 7.txt").permissions(),
              static_cast<fs::perms>(0444));
}

// The summary counts what was said: each error and each warning once, whatever else is said.
TEST(CheckCommand, TheSummaryCountsTheErrorsAndWarningsSaid) {
    TempDir dir;
    CopySample(dir);
    fs::remove(dir.Path() / "Answer/Answer 3.txt");  // an error
    dir.Write("Answer/Answer 4.txt", "A\r\n");       // two: Latin, no option
    // A warning: a line past the tenth (each letter once in the ten read).
    dir.Write("Answer/Answer 5.txt",
              Utf8ToCp1251("А\r\nБ\r\nВ\r\nГ\r\nД\r\nЕ\r\nЖ\r\nЗ\r\nИ\r\nК\r\nА\r\n"));
    // D0 A0 is the UTF-8 form of the Russian Р, so this name looks the same as «Pic 2.bmp» but is
    // a separate file. With the key of eleven lines it makes the two warnings; the errors are one
    // for Answer 3 and two for Answer 4, three in all.
    dir.Write("Pic/\xD0\xA0ic 2.bmp", Slurp(dir.Path() / "Pic/Pic 2.bmp"));  // a warning: twins
    const auto result = RunCli(dir.Path(), {"check"});
    EXPECT_EQ(result.status, 1);
    // The added newline lets a finding on the very first line count too. Searching from a line
    // start keeps the same words inside a message from being counted.
    EXPECT_EQ(testing::Times("\n" + result.out, "\nошибка: "), 3) << result.out;
    EXPECT_EQ(testing::Times("\n" + result.out, "\nзамечание: "), 2) << result.out;
    EXPECT_THAT(result.out, HasSubstr("\nИтог: ошибок 3, замечаний 2. Тест проводить нельзя, пока "
                                      "ошибки не исправлены.\n"));
}

// Under a Russian locale the system's own reasons are Russian too (the locale made in the
// test's folder; skipped where it cannot be made).
TEST(CheckCommand, SaysTheSystemsReasonsInTheUsersLanguage) {
    if (!fs::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "the C library's Russian texts are not installed (Debian: libc-l10n)";
    TempDir dir;
    // Given a path with a slash, localedef writes the compiled locale into that folder instead of
    // the system's archive. The folder's name must be the locale's name, since LOCPATH below
    // points to its parent and LANG names it. Any exit status other than 0 skips the test.
    if (std::system(("localedef -i ru_RU -f UTF-8 '" + (dir.Path() / "ru_RU.UTF-8").string() +
                     "' >/dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "localedef cannot make ru_RU.UTF-8";
    // LC_ALL and LANGUAGE are removed because either would outrank LANG and could bring another
    // language. The cd comes first, so «нет» is looked for in the temporary folder, where it does
    // not exist, and said.txt is created there; the program's path must also work from that
    // folder. Only the error stream is kept.
    const std::string command = "cd '" + dir.Path().string() +
                                "' && env -u LC_ALL -u LANGUAGE LOCPATH='" + dir.Path().string() +
                                "' LANG=ru_RU.UTF-8 '" + testing::CliProgram() +
                                "' check нет 2>said.txt";
    // 2 stands for a check that could not be carried out, apart from the 1 that the rows above
    // expect for errors found in a set.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    EXPECT_EQ(Slurp(dir.Path() / "said.txt"),
              "geotest-cli check: не удаётся открыть папку «нет»: Нет такого файла или каталога\n");
}

// While a build (or another fix) holds the data set, nothing is rewritten.
TEST(CheckCommand, FixEncodingWritesNothingWhileTheSetIsHeld) {
    TempDir dir;
    CopySample(dir);
    const std::string utf8Key = "А\r\nВ\r\n";
    dir.Write("Answer/Answer 6.txt", utf8Key);
    bool busy = false;
    // Held by the test itself until the end of its scope, so the run below finds the folder taken.
    // Keep the result in a named variable: a temporary would give the lock up before RunCli
    // starts.
    const auto lock = FolderLock::TryHold(dir.Path(), busy);
    // Stops the test if the lock was not obtained, since the run would then be free to rewrite the
    // key and the later failures would mislead.
    ASSERT_TRUE(lock.has_value());
    const auto result = RunCli(dir.Path(), {"check", "--fix-encoding"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: .: файлы не переписаны: в эту папку сейчас пишет другая "
                          "команда"));
    // The key could have been converted, as the same bytes are in the tests above; it stays in
    // UTF-8 only because the folder is held.
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 6.txt"), utf8Key);
}
#endif

}  // namespace
}  // namespace geotest
