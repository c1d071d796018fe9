// Suite: every form of geotest-cli's command line the help shows, run once from a folder named in
// Russian beside a data set named in Russian: what it says, what it writes, and that it writes
// nothing else (nothing at all into the data set).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"
#include "tools/tests/SourceText.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;

using testing::PrintTo;
using testing::RunCli;
using testing::Slurp;
using testing::TempDir;
namespace fs = std::filesystem;

// Both names go beyond ASCII and the second holds a space, so a command that garbles a path in its
// arguments misses these folders.
const std::string kSet = "Набор";      // a copy of the sample
const std::string kWork = "Класс 9";   // a teacher's folder with a source and its picture
const std::string kMissing = "Пусто";  // no such folder

// Goes through u8string because a path built from a plain std::string is read in the platform's
// narrow encoding, which on Windows need not be UTF-8. The iterator pair copies the bytes one for
// one, char to char8_t, with no conversion.
fs::path Under(const fs::path& root, const std::string& utf8) {
    return root / fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The way back from Under. The generic form puts '/' between the parts on Windows too, so names
// from Tree compare equal to the literals in CommandForm::writes.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Every file and folder under root (UTF-8, '/'), with a file's bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    // The walk gives neither root itself nor what lies behind a link to a folder, but it does give
    // empty folders, so a folder a command leaves behind is seen as well.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = Utf8(fs::relative(entry.path(), root));
        // A folder gets a fixed mark in place of content, so only its presence is compared; a file
        // is held with all its bytes, so a change that keeps its size and time still shows.
        tree[name] = entry.is_directory() ? "<folder>" : Slurp(entry.path());
    }
    return tree;
}

// testing::Source() with every question's picture named picture.
std::string SourceNaming(const std::string& picture) {
    std::string source = testing::Source();
    // PictureOf depends on the question, so each question takes its own replacement. The label is
    // part of the text searched for, which leaves the same file name alone wherever it stands
    // without the label.
    for (int n = 1; n <= QuestionCount; ++n)
        source =
            testing::Replace(source, "Рисунок: " + testing::PictureOf(n), "Рисунок: " + picture);
    return source;
}

// One row of the table below: a command line and all that is checked about it. The rows are filled
// by position, so a row with prepare must give input too, while one that needs neither stops at
// writes.
struct CommandForm {
    const char* name;
    std::string from;  // the folder it runs in: kSet or kWork
    std::vector<std::string> args;
    int status;
    std::string says;                 // in what it prints, standard output or error
    std::vector<std::string> writes;  // what it adds, relative to the scratch folder; a name
                                      // ending in '/' takes everything under it
    std::string input{};
    // Gets the full path of the copied set. It runs before the first snapshot, so the damage it
    // does counts as the starting state and not as something the command wrote.
    std::function<void(const fs::path& set)> prepare{};  // breaks the set first
};

// Keeps no state: each row builds its own scratch folder, so what one command writes cannot be met
// by the next.
class CommandForms : public ::testing::TestWithParam<CommandForm> {};

// Takes the scratch folder's tree before and after a single run and compares them both ways: what
// was there must remain byte for byte, each new name must be covered by writes, and each entry of
// writes must have appeared.
TEST_P(CommandForms, SayWhatTheyShouldAndWriteOnlyWhatTheyShould) {
    const CommandForm& form = GetParam();
    TempDir dir;
    // The set's folder must exist before the copying: fs::copy makes the folder it copies into,
    // but not that folder's parent.
    dir.MakeDir(kSet);
    // Only the folders a data set consists of are copied; other things lying beside them in the
    // sample stay out of the snapshot.
    for (const std::string_view name : DataSetFolderNames) {
        fs::copy(testing::kSample / std::string(name), Under(dir.Path(), kSet) / std::string(name),
                 fs::copy_options::recursive);
    }
    // The picture and the source are there for all rows, also those that use neither, so a command
    // that touches them by mistake is caught by the comparison.
    dir.Write(kWork + "/рисунок.bmp", testing::SolidBitmap(320, 240));
    dir.Write(kWork + "/тест.txt", SourceNaming("рисунок.bmp"));
    if (form.prepare) form.prepare(Under(dir.Path(), kSet));
    // Must follow all the setup above and come directly before the run, or the test's own files
    // would be reported as the command's.
    const auto before = Tree(dir.Path());

    // The command's current folder is form.from, so relative paths in args and the files it writes
    // are resolved from there.
    const auto result = RunCli(Under(dir.Path(), form.from), form.args, form.input);
    EXPECT_EQ(result.status, form.status) << result.out << result.err;
    // The streams are joined since a row does not say which of them carries its text; the suites
    // for single commands look at them separately.
    EXPECT_THAT((result.out + result.err), HasSubstr(form.says));

    const auto after = Tree(dir.Path());
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        // An assertion that stops the test, because the next line dereferences the iterator.
        ASSERT_NE(now, after.end()) << name << " is gone";
        // Compared inside EXPECT_TRUE so that a failure prints the file's name; EXPECT_EQ would
        // print the contents of both, whole bitmaps included.
        EXPECT_TRUE(now->second == bytes) << name << " was changed";
    }
    // An entry without a final '/' must match exactly; one with it covers the folder and all
    // below. For "Класс 9/обзор/" the folder "Класс 9/обзор" matches because a '/' is added to its
    // name, and "Класс 9/обзор/overview.png" matches by its beginning, but "Класс 9/обзор2"
    // becomes "Класс 9/обзор2/" and does not.
    const auto expected = [&](const std::string& name) {
        for (const std::string& written : form.writes) {
            if (name == written || (written.ends_with('/') && (name + "/").starts_with(written)))
                return true;
        }
        return false;
    };
    // Names already in the first snapshot were dealt with above; here only additions count.
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name)) {
            EXPECT_TRUE(expected(name)) << name << " was written";
        }
    }
    // The lambda above only permits; this loop demands. That is why rows list a few files next to
    // their folder: "Класс 9/новый/" alone would be met by an empty folder.
    for (const std::string& written : form.writes) {
        // Tree records folders without a final '/', so it is cut off before the lookup.
        const std::string name =
            written.ends_with('/') ? written.substr(0, written.size() - 1) : written;
        EXPECT_TRUE(after.contains(name)) << name << " was not written";
    }
}

// Fifteen answers of one letter each.
std::string Answers() {
    std::string lines;
    // The letter is the Cyrillic А, two bytes in UTF-8. A Latin A looks the same and is refused as
    // an answer, so keep it when editing.
    for (int n = 0; n < QuestionCount; ++n) lines += "А\n";
    return lines;
}

// The set, the teacher's folder and the missing one lie side by side, so from either starting
// folder the others are one level up. The error texts in the table repeat the path with this
// prefix, as it was typed.
const std::string kUp = "../";

// Status 0 is success, 1 a failure of the work itself (a missing picture, text or source, or a set
// with errors), 2 a wrong command line, which includes a data set folder that cannot be opened.
// build_force_over_nothing creates the folder other rows need missing, which works because each
// row has its own scratch folder. The last argument turns a row's name into the test's name, so
// names must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, CommandForms,
    ::testing::Values(
        CommandForm{"run_a_folder",
                    kWork,
                    {"run", kUp + kSet},
                    0,
                    "Количество правильных ответов:",
                    {},
                    Answers()},
        CommandForm{"run_here_with_every_name",
                    kSet,
                    {"run", "--surname=Иванов", "--first-name", "Пётр", "--patronymic", "Ильич"},
                    0,
                    "Иванов Пётр Ильич",
                    {},
                    Answers()},
        CommandForm{"run_a_missing_folder",
                    kWork,
                    {"run", kUp + kMissing},
                    2,
                    "не удаётся открыть папку «../Пусто»",
                    {}},
        CommandForm{"picture",
                    kWork,
                    {"picture", kUp + kSet + "/Pic/Pic 2.bmp", "рисунок.ppm"},
                    0,
                    "",
                    {kWork + "/рисунок.ppm"}},
        CommandForm{"picture_missing",
                    kWork,
                    {"picture", kUp + kSet + "/Pic/карта.bmp", "рисунок.ppm"},
                    1,
                    "карта.bmp",
                    {}},
        CommandForm{"text",
                    kWork,
                    {"text", kUp + kSet + "/Question/Question 1.txt"},
                    0,
                    "1. Какие страны входят в «Большую семёрку» (G7)?",
                    {}},
        CommandForm{
            "text_missing", kWork, {"text", kUp + kSet + "/вопрос.txt"}, 1, "вопрос.txt", {}},
        CommandForm{"check_a_folder", kWork, {"check", kUp + kSet}, 0, "Тест можно проводить.", {}},
        CommandForm{"check_here", kSet, {"check"}, 0, "Тест можно проводить.", {}},
        CommandForm{"check_fix_encoding_of_a_clean_set",
                    kWork,
                    {"check", "--fix-encoding", kUp + kSet},
                    0,
                    "Тест можно проводить.",
                    {}},
        // Without --fix-encoding check only says what it would convert.
        CommandForm{"check_leaves_a_utf8_text_as_it_is",
                    kWork,
                    {"check", kUp + kSet},
                    1,
                    "Question/Question 3.txt",
                    {},
                    "",
                    [](const fs::path& set) {
                        // Replaces the question with UTF-8 text where the set uses Windows-1251.
                        // Binary mode keeps \r\n as it stands; text mode on Windows would write
                        // \r\r\n. The stream is a temporary, closed at the end of the statement,
                        // so the bytes are in the file before the snapshot reads them.
                        std::ofstream(set / "Question/Question 3.txt", std::ios::binary)
                            << "3. Какие страны?\r\n";
                    }},
        CommandForm{"check_a_missing_folder",
                    kWork,
                    {"check", kUp + kMissing},
                    2,
                    "не удаётся открыть папку «../Пусто»",
                    {}},
        CommandForm{
            "preview_a_folder_into_another",
            kWork,
            {"preview", kUp + kSet, "обзор"},
            0,
            "",
            {kWork + "/обзор/", kWork + "/обзор/question-15.png", kWork + "/обзор/overview.png"}},
        CommandForm{
            "preview_here_into_another",
            kSet,
            {"preview", kUp + kWork + "/обзор"},
            0,
            "",
            {kWork + "/обзор/", kWork + "/обзор/question-01.png", kWork + "/обзор/overview.png"}},
        CommandForm{"preview_a_missing_folder",
                    kWork,
                    {"preview", kUp + "не удаётся открыть папку «../Пусто»", "обзор"},
                    2,
                    kMissing,
                    {}},
        CommandForm{"build",
                    kWork,
                    {"build", "тест.txt", "новый"},
                    0,
                    "Тест можно проводить.",
                    {kWork + "/новый/", kWork + "/новый/Question/Question 15.txt",
                     kWork + "/новый/Pic/Pic 1.Bmp", kWork + "/новый/Answer/Answer 1.txt"}},
        CommandForm{"build_a_missing_source",
                    kWork,
                    {"build", "исходник.txt", "новый"},
                    1,
                    "исходник.txt",
                    {}},
        CommandForm{"build_force_over_nothing",
                    kWork,
                    {"build", "--force", "тест.txt", kUp + kMissing},
                    0,
                    "Тест можно проводить.",
                    {kMissing + "/"}},
        CommandForm{"build_finish_a_whole_set",
                    kWork,
                    {"build", "--finish", kUp + kSet},
                    0,
                    "Тест можно проводить.",
                    {}},
        // One plain argument too many: named, and nothing done.
        CommandForm{"run_one_argument_too_many",
                    kWork,
                    {"run", kUp + kSet, "лишнее"},
                    2,
                    "geotest-cli run: лишний аргумент «лишнее»",
                    {},
                    Answers()},
        CommandForm{"picture_one_argument_too_many",
                    kWork,
                    {"picture", kUp + kSet + "/Pic/Pic 2.bmp", "рисунок.ppm", "лишнее"},
                    2,
                    "geotest-cli picture: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"text_one_argument_too_many",
                    kWork,
                    {"text", kUp + kSet + "/Question/Question 1.txt", "лишнее"},
                    2,
                    "geotest-cli text: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"check_one_argument_too_many",
                    kWork,
                    {"check", kUp + kSet, "лишнее"},
                    2,
                    "geotest-cli check: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"check_fix_encoding_one_argument_too_many",
                    kWork,
                    {"check", "--fix-encoding", kUp + kSet, "лишнее"},
                    2,
                    "geotest-cli check: лишний аргумент «лишнее»",
                    {},
                    "",
                    [](const fs::path& set) {
                        // Gives --fix-encoding something to convert. On a clean set the tree would
                        // stay the same even if the command went ahead; here an unchanged file
                        // shows that the extra argument stops it before any conversion.
                        std::ofstream(set / "Question/Question 3.txt", std::ios::binary)
                            << "3. Какие страны?\r\n";
                    }},
        CommandForm{"build_one_argument_too_many",
                    kWork,
                    {"build", "тест.txt", "новый", "лишнее"},
                    2,
                    "geotest-cli build: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"build_finish_one_argument_too_many",
                    kWork,
                    {"build", "--finish", kUp + kSet, "лишнее"},
                    2,
                    "geotest-cli build: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"preview_one_argument_too_many",
                    kWork,
                    {"preview", kUp + kSet, "просмотр", "лишнее"},
                    2,
                    "geotest-cli preview: лишний аргумент «лишнее»",
                    {}},
        CommandForm{"help", kWork, {"--help"}, 0, "Как вызывать:", {}},
        CommandForm{"help_short", kWork, {"-h"}, 0, "Как вызывать:", {}},
        CommandForm{"help_word", kWork, {"help"}, 0, "Как вызывать:", {}},
        CommandForm{"help_of_a_command", kWork, {"build", "--help"}, 0, "Как вызывать:", {}},
        CommandForm{"nothing", kWork, {}, 2, "Как вызывать:", {}},
        CommandForm{
            "unknown_command", kWork, {"проверка"}, 2, "неизвестная команда «проверка»", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
