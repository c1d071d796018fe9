// Suite: geotest-cli run, end to end on small data sets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;

using testing::PrintTo;

using testing::RunCli;
using testing::TempDir;

// Question n's key: option letters in Windows-1251, one a line.
void WriteKeys(const TempDir& dir, const std::string& keyBytes = "\xC0\r\n\xC2\r\n") {
    // All questions get the same key. The default is А and В, so a test with each right letter
    // ticked gives 2 * 15 = 30 right answers.
    for (int n = 1; n <= QuestionCount; ++n)
        dir.Write("Answer/Answer " + std::to_string(n) + ".txt", keyBytes);
}

// Adds only \n, so a line that should end as on Windows brings its own \r.
std::string Repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\n";
    return out;
}

// Twelve lines of "А В" give 24 right answers. Two of "ВА Г" give 4 more and 2 errors for Г, so
// neither order nor spaces matter. The last line is blank: its two missed letters are not counted
// as errors. That makes 28 right, 2 wrong and 28 - 2 = 26 points.
TEST(RunCommand, WholeTestPrintsTheReportAndComment) {
    TempDir dir;
    WriteKeys(dir);
    // An option's value may follow as the next argument or after '='; a value with a space in it
    // stays whole.
    const auto result = RunCli(
        dir.Path(),
        {"run", "--surname", "Иванов-Петров Младший", "--first-name", "Иван", "--patronymic=Ильич"},
        Repeated("А В", 12) + Repeated("ВА Г", 2) + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "Иванов-Петров Младший Иван Ильич\n"
              "Вы проходили тест по географии по теме \"Мировое хозяйство\"\n"
              "Количество правильных ответов: 28\n"
              "Количество ошибок: 2\n"
              "Количество набранных баллов: 26\n"
              "Это соответствует оценке: 4\n"
              "Почти отлично. В школе вы не зря учились.\n");
}

#ifndef _WIN32
// At a terminal (script gives it one) each answer is asked for, by its question's number, once;
// from a file or a pipe nothing is asked (the test above: nothing on standard error).
TEST(RunCommand, APersonAtATerminalIsAskedForEachAnswer) {
    if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script";
    TempDir dir;
    WriteKeys(dir);
    dir.Write("answers.txt", Repeated("А В", QuestionCount));
    // The program's path is in single quotes inside the double quotes that hold the whole command
    // for script. With -e script passes on the command's exit status, which the assertion below
    // needs; its own record goes to /dev/null, and what the terminal would show is taken from its
    // standard output.
    const std::string command = "cd '" + dir.Path().string() + "' && script -qec \"'" +
                                testing::CliProgram() +
                                "' run --surname Иванов\" /dev/null <answers.txt >seen.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string seen = testing::Slurp(dir.Path() / "seen.txt");
    // Exactly once each: a repeated prompt fails as a missing one does. The number stands between
    // fixed words, so the prompt for 1 is not found inside the one for 11.
    for (int n = 1; n <= QuestionCount; ++n) {
        EXPECT_EQ(
            testing::Times(seen, "Вопрос: " + std::to_string(n) + " из 15, отмеченные буквы: "), 1)
            << seen;
    }
    EXPECT_THAT(seen, HasSubstr("Количество правильных ответов: 30"));
}
#endif

// Runs from the root folder, so the keys can only come from the folder given as an argument. The
// key holds ten letters, А to К without Й (C9 is skipped), on lines ending in a bare \n; 15
// questions with all ten ticked give 150. With no names given, the first line is just the two
// spaces between them.
TEST(RunCommand, DataSetFolderAsArgumentAndEmptyNames) {
    TempDir dir;
    WriteKeys(dir, "\xC0\n\xC1\n\xC2\n\xC3\n\xC4\n\xC5\n\xC6\n\xC7\n\xC8\n\xCA\n");
    const auto result =
        RunCli("/", {"run", dir.Path().string()}, Repeated("АБВГДЕЖЗИК", QuestionCount));
    EXPECT_EQ(result.status, 0) << result.err;
    // 150 points: grade 25 and no comment.
    EXPECT_EQ(result.out,
              "  \n"
              "Вы проходили тест по географии по теме \"Мировое хозяйство\"\n"
              "Количество правильных ответов: 150\n"
              "Количество ошибок: 0\n"
              "Количество набранных баллов: 150\n"
              "Это соответствует оценке: 25\n");
}

// The first fourteen keys can be read and only the last is gone, yet standard output stays empty:
// a report is printed whole or not at all.
TEST(RunCommand, KeyFailureOnQuestionFifteen) {
    TempDir dir;
    WriteKeys(dir);
    std::filesystem::remove(dir.Path() / "Answer/Answer 15.txt");
    const auto result = RunCli(dir.Path(), {"run"}, Repeated("А", QuestionCount));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "geotest-cli run: программа покажет «File not found.»\n");
}

// With the whole folder missing the message differs from that for one missing key file, so the two
// cases are kept in separate tests.
TEST(RunCommand, MissingAnswerFolder) {
    TempDir dir;
    const auto result = RunCli(dir.Path(), {"run"}, Repeated("", QuestionCount));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "geotest-cli run: программа покажет «Invalid filename.»\n");
}

// A row holds the complete standard input and the part of the message that tells where it went
// wrong.
struct BadInput {
    const char* name;
    std::string input;
    const char* says;
};

class RunCommandInput : public ::testing::TestWithParam<BadInput> {};

// The keys are all in place, so a refusal can only come from the input. It counts as wrong usage,
// status 2, unlike the 1 of an unreadable key, and no part of a report is printed.
TEST_P(RunCommandInput, IsRefusedNamingTheLine) {
    TempDir dir;
    WriteKeys(dir);
    const auto result = RunCli(dir.Path(), {"run"}, GetParam().input);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr(GetParam().says));
}

// Rows with a bad letter are filled up to fifteen lines, as in 3 + 1 + 11 for latin_a, so that the
// number of lines is not what is refused. Й is refused because it is no option letter, and the
// lone byte C0, which is А in Windows-1251, because it is not valid UTF-8. The last two rows end
// early and expect the count of lines that did arrive.
INSTANTIATE_TEST_SUITE_P(
    Answers, RunCommandInput,
    ::testing::Values(BadInput{"latin_a", Repeated("А", 3) + "A\n" + Repeated("", 11),
                               "строка ответа 4"},
                      BadInput{"lower_case", "а\n" + Repeated("", 14), "строка ответа 1"},
                      BadInput{"digit", Repeated("", 14) + "1\n", "строка ответа 15"},
                      BadInput{"short_i", "Й\n" + Repeated("", 14), "строка ответа 1"},
                      BadInput{"not_utf8", "\xC0\n" + Repeated("", 14), "строка ответа 1"},
                      BadInput{"too_few_lines", Repeated("А", 14),
                               "ввод кончился после 14 строк ответов, а нужно 15"},
                      BadInput{"no_input", "", "ввод кончился после 0 строк ответов, а нужно 15"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line becomes "АА\r\n". The \r is dropped as part of the line end, and the doubled letter
// counts once: 15 right answers, not 30.
TEST(RunCommand, LetterTwiceAndWindowsLineEndsAreFine) {
    TempDir dir;
    WriteKeys(dir);
    const auto result = RunCli(dir.Path(), {"run"}, Repeated("АА\r", QuestionCount));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Количество правильных ответов: 15\n"));
}

TEST(RunCommand, TheSampleTestAnsweredRightGivesGradeFive) {
    // The right answers, read from the sample's own keys.
    const std::filesystem::path& sample = testing::kSample;
    std::string answers;
    for (int n = 1; n <= QuestionCount; ++n) {
        std::string key =
            testing::Slurp(sample / "Answer" / ("Answer " + std::to_string(n) + ".txt"));
        std::string line;
        // A key has one letter a line and an answer has all its letters on one, so the line ends
        // are dropped: "А\r\nВ\r\n" becomes "АВ".
        for (const char c : key) {
            if (c != '\r' && c != '\n') line += c;
        }
        // Keys are in Windows-1251 and answers are read as UTF-8, so the line is converted before
        // it is added.
        answers += Cp1251ToUtf8(line) + "\n";
    }
    const auto result = RunCli(sample, {"run", "--surname", "Отличник"}, answers);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Отличник  \n"
              "Вы проходили тест по географии по теме \"Мировое хозяйство\"\n"
              "Количество правильных ответов: 34\n"
              "Количество ошибок: 0\n"
              "Количество набранных баллов: 34\n"
              "Это соответствует оценке: 5\n"
              "Поздравляем! Географию вы знаете на отлично!\n");
}

// The help is Russian, as the tool's other messages, and fits an 80-column terminal: the only
// Latin words in it are what a teacher types or sees as it stands (commands, options, formats).
TEST(RunCommand, HelpIsRussianAndFitsATerminal) {
    TempDir dir;
    const auto help = RunCli(dir.Path(), {"--help"});
    ASSERT_EQ(help.status, 0);
    // Words are looked up whole, with their hyphens and digits. A new command, option or format
    // named in the help must be added here, or the test fails.
    const std::set<std::string> typed{"geotest-cli",
                                      "run",
                                      "picture",
                                      "text",
                                      "check",
                                      "preview",
                                      "build",
                                      "--surname",
                                      "--first-name",
                                      "--patronymic",
                                      "--fix-encoding",
                                      "--force",
                                      "--finish",
                                      "--help",
                                      "ppm",
                                      "txt",
                                      "png",
                                      "bak",
                                      "question-NN",
                                      "overview",
                                      "PPM",
                                      "PNG",
                                      "JPEG",
                                      "GIF",
                                      "BMP",
                                      "Windows-1251",
                                      "UTF-8",
                                      "UTF-16",
                                      "Question",
                                      "Pic",
                                      "Answer",
                                      "README",
                                      "Ctrl-C",
                                      "320x240"};
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // In Windows-1251 each character is one byte, so the size is the width in columns; in
        // UTF-8 a Russian letter takes two bytes and a line of 41 letters would already seem too
        // long.
        EXPECT_LE(Utf8ToCp1251(line).size(), 80u) << line;
        std::string word;
        bool latin = false;
        // The added space ends a word standing at the end of the line; otherwise it would never be
        // checked.
        for (const char c : line + " ") {
            // Bytes of Cyrillic letters in UTF-8 lie outside ASCII and so fall in none of these
            // ranges: they separate words just as spaces and dots do. A name such as overview.png
            // is therefore checked as two words, overview and png.
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (letter || c == '-' || (c >= '0' && c <= '9')) {
                word += c;
                // Digits and hyphens join a word but do not make it Latin, so a bare number or a
                // dash passes without being in the set.
                latin = latin || letter;
                continue;
            }
            EXPECT_TRUE(!latin || typed.contains(word)) << "«" << word << "» in: " << line;
            word.clear();
            latin = false;
        }
    }
}

// No keys are written here. A run that got as far as reading them would fail with status 1, so the
// 2 for a missing value, an unknown option or a missing folder shows that the command line was
// refused first.
TEST(RunCommand, HelpAndBadArguments) {
    TempDir dir;
    const auto help = RunCli(dir.Path(), {"run", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("geotest-cli run"));
    EXPECT_EQ(RunCli(dir.Path(), {"--help"}).status, 0);
    EXPECT_EQ(RunCli(dir.Path(), {"run", "--surname"}).status, 2);
    EXPECT_EQ(RunCli(dir.Path(), {"run", "--colour", "red"}).status, 2);
    EXPECT_EQ(RunCli(dir.Path(), {"run", "/no/such/folder"}).status, 2);
    EXPECT_EQ(RunCli(dir.Path(), {"dance"}).status, 2);
}

}  // namespace
}  // namespace geotest
