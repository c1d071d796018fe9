// Suite: geotest-cli build never loses or mixes a teacher's test: files inside the folders it
// replaces, one build at a time, and a build interrupted at any step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "platform/QuestionText.h"
#include "testing/Slurp.h"
#ifndef _WIN32
#include "testing/SmallDisk.h"
#include "testing/Strace.h"
#endif
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"
#include "tools/tests/SourceText.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using testing::Replace;
using testing::RunCli;
using testing::Slurp;
using testing::Source;
using testing::TempDir;
namespace fs = std::filesystem;

// A source whose every question is right with the given letter alone ("Б"), its texts
// marked with it.
std::string SourceRightWith(const std::string& letter) {
    std::string s = Source();
    for (int n = 1; n <= QuestionCount; ++n) {
        s = Replace(s, "Ответ: А, В\n" + std::to_string(n) + ". Какие",
                    "Ответ: " + letter + "\n" + std::to_string(n) + ". " + letter + " Какие");
    }
    return s;
}

// Which of the sources (by letter) the data set in folder is, whole: every text and key of one
// of them; "" when it is none whole (missing files, or a mix).
std::string WholeSet(const fs::path& folder, const std::vector<std::string>& letters) {
    for (const std::string& letter : letters) {
        bool whole = true;
        for (int n = 1; n <= QuestionCount && whole; ++n) {
            const std::string number = std::to_string(n);
            whole = Slurp(folder / ("Question/Question " + number + ".txt")) ==
                        Utf8ToCp1251(number + ". " + letter + " Какие страны?\r\n") &&
                    Slurp(folder / ("Answer/Answer " + number + ".txt")) ==
                        Utf8ToCp1251(letter + "\r\n") &&
                    fs::file_size(folder / ("Pic/Pic " + number + (n == 1 ? ".Bmp" : ".bmp"))) > 0;
        }
        if (whole) return letter;
    }
    return "";
}

// The hidden entries a build may leave in folder.
std::vector<std::string> Hidden(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".geotest")) names.push_back(name);
    }
    return names;
}

class BuildSafety : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef _WIN32
        // The signals these tests send end a build only when it starts with them at their
        // default, as from a terminal; a suite run under nohup, or in the background with no job
        // control, would hand its builds SIGHUP or SIGINT ignored.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
#endif
        testing::WritePictures(dir_);
        for (const char* letter : {"Б", "Г", "Ж"})
            dir_.Write(Name(letter), SourceRightWith(letter));
    }
    static std::string Name(const std::string& letter) {
        return letter == "Б" ? "b.txt" : letter == "Г" ? "g.txt" : "zh.txt";
    }
    testing::CliResult Build(const std::string& letter, bool force = true) {
        std::vector<std::string> args = {"build"};
        if (force) args.push_back("--force");
        args.push_back(Name(letter));
        args.push_back("out");
        return RunCli(dir_.Path(), args);
    }
    fs::path Out() const {
        return dir_.Path() / "out";
    }
    TempDir dir_;
};

// A build refused: what it says (and does not), exit 1, and everything as it was: the files
// put in its way, and the earlier set whole with nothing hidden left.
struct Refusal {
    const char* name;
    bool earlierSet;                                         // "Б" built into out first
    std::vector<std::pair<std::string, std::string>> files;  // put there before the build
    std::vector<std::string> args;
    std::vector<std::string> said;  // in this order
    std::vector<std::string> notSaid;
};

void PrintTo(const Refusal& row, std::ostream* os) {
    *os << row.name;
}

std::vector<Refusal> Refusals() {
    const std::string over(MemoCapacity, 'x');
    const std::string tooLong(256, 'a');  // one past the longest name a disk holds
    return {
        {"SourceInTheQuestionFolder",
         true,
         {{"out/Question/src.txt", SourceRightWith("Г")}},
         {"build", "--force", "out/Question/src.txt", "out"},
         {"файл лежит в папке out/Question, которую сборка заменит: перенесите его оттуда"},
         {}},
        {"PictureInThePicFolder",
         true,
         {{"out/Pic/photo.bmp", testing::SolidBitmap(10, 10)},
          {"src.txt",
           Replace(SourceRightWith("Г"), "Рисунок: p1.bmp", "Рисунок: out/Pic/photo.bmp")}},
         {"build", "--force", "src.txt", "out"},
         {"ошибка: src.txt, строка 3: рисунок «out/Pic/photo.bmp» лежит в папке out/Pic, которую "
          "сборка заменит"},
         {}},
        // --force replaces the set's own files; anything else in its folders stops the build.
        {"TeachersFilesInTheSetsFolders",
         true,
         {{"out/Pic/photo.jpg", "a teacher's photo"},
          {"out/Question/notes.txt", "notes"},
          {"out/Answer/old/Answer 1.txt", "\xC0\r\n"}},
         {"build", "--force", "g.txt", "out"},
         {"в папке out/Answer есть то, что не входит в набор: «old»; сборка удалила бы это вместе "
          "с папкой (перенесите оттуда)",
          "в папке out/Pic есть то, что не входит в набор: «photo.jpg»",
          "в папке out/Question есть то, что не входит в набор: «notes.txt»"},
         {}},
        // A folder of the teacher's own pictures named like one of the set's is no set.
        {"AFolderLikeOneOfTheSets",
         false,
         {{"out/Pic/photo.jpg", "a teacher's photo"}},
         {"build", "b.txt", "out"},
         {"ошибка: в папке out есть «Pic», но это не набор (в наборе три папки: Question, Pic и "
          "Answer), а сборка записала бы на это место свою: переименуйте или перенесите это, или "
          "соберите тест в другую папку (ничего не записано)\n"},
         {"уже есть набор"}},
        {"AFileWhereAFolderGoes",
         false,
         {{"out/Pic", "a teacher's file named Pic"}},
         {"build", "--force", "b.txt", "out"},
         {"в папке out лежит «Pic», а не папка набора: сборка заменила бы это (переименуйте или "
          "перенесите его)"},
         {}},
        // Said at once, not after waiting for a build that is not.
        {"AnOutputThatIsNoFolder",
         false,
         {{"out", "a teacher's file"}},
         {"build", "--force", "b.txt", "out"},
         {"ошибка: в папку out нельзя записать (это не папка или нет прав на неё): ничего не "
          "записано"},
         {"жду её конца"}},
        {"AFolderNameTheDiskCannotHold",
         false,
         {},
         {"build", "b.txt", tooLong},
         {"ошибка: не удалось создать папку " + tooLong +
          ": имя слишком длинное для этого носителя (ничего не записано)\n"},
         {"нет прав"}},
        // A finding check would make of the new set (a text the box cannot hold) stops the build
        // before the swap, named by the question's line.
        {"ASetThatFailsCheck",
         true,
         {{"g.txt", Replace(SourceRightWith("Г"), "3. Г Какие страны?\n",
                            "3. Г Какие страны?\n" + over + "\n")}},
         {"build", "--force", "g.txt", "out"},
         {"ошибка: g.txt, строка " + std::to_string(testing::QuestionLine(3)) +
              ": в наборе Question/Question 3.txt: программа покажет «Text exceeds memo "
              "capacity.»\n",
          "Тест не собран: исправьте ошибки в g.txt (в папке out ничего не изменено)."},
         {"Тест собран"}},
    };
}

class BuildRefused : public BuildSafety, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BuildRefused, SaysWhyAndChangesNothing) {
    const Refusal& row = GetParam();
    if (row.earlierSet) {
        ASSERT_EQ(Build("Б").status, 0);
    }
    for (const auto& [name, content] : row.files) dir_.Write(name, content);
    const auto result = RunCli(dir_.Path(), row.args);
    EXPECT_EQ(result.status, 1) << result.out;
    // Said in the order given (errors of no line in the order found, after those of a line).
    std::size_t from = 0;
    for (const std::string& said : row.said) {
        const std::size_t at = result.out.find(said, from);
        EXPECT_NE(at, std::string::npos) << "not said after the one before: " << said << "\n"
                                         << result.out;
        if (at != std::string::npos) from = at + said.size();
    }
    for (const std::string& notSaid : row.notSaid) EXPECT_THAT(result.out, Not(HasSubstr(notSaid)));
    for (const auto& [name, content] : row.files)
        EXPECT_EQ(Slurp(dir_.Path() / name), content) << name;
    if (row.earlierSet) {
        EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
        EXPECT_TRUE(Hidden(Out()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BuildRefused, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// Moved out of its folders, what stopped a build no longer does.
TEST_F(BuildSafety, ForceReplacesTheSetOnceTheTeachersFilesAreMoved) {
    ASSERT_EQ(Build("Б").status, 0);
    dir_.Write("out/Pic/photo.jpg", "a teacher's photo");
    ASSERT_EQ(Build("Г").status, 1);
    fs::rename(Out() / "Pic/photo.jpg", dir_.Path() / "photo.jpg");
    EXPECT_EQ(Build("Г").status, 0);
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Г");
}

// All three folders, in any letter case, are a set (and --force is then needed).
TEST_F(BuildSafety, ThreeFoldersInAnyCaseAreASet) {
    dir_.MakeDir("out/Pic");
    dir_.MakeDir("out/QUESTION");
    dir_.MakeDir("out/answer");
    const auto result = Build("Б", false);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("ошибка: в папке out уже есть набор"));
}

// A text exactly as long as the box holds is built.
TEST_F(BuildSafety, ATextAsLongAsTheBoxHoldsIsBuilt) {
    ASSERT_EQ(Build("Б").status, 0);
    dir_.Write(Name("Г"), Replace(SourceRightWith("Г"), "3. Г Какие страны?\n",
                                  std::string(MemoCapacity - 2, 'x') + "\n"));
    EXPECT_EQ(Build("Г").status, 0);
    EXPECT_EQ(fs::file_size(Out() / "Question/Question 3.txt"), MemoCapacity);
}

// Held by this process: the build waits a while, then gives up without writing anything.
TEST_F(BuildSafety, ASecondBuildIntoTheSameFolderWaitsThenFails) {
    ASSERT_EQ(Build("Б").status, 0);
    {
        bool busy = false;
        const auto lock = FolderLock::TryHold(Out(), busy);
        ASSERT_TRUE(lock.has_value());
        const auto start = std::chrono::steady_clock::now();
        const auto result = Build("Г");
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_THAT(result.out,
                    HasSubstr("ошибка: в папку out сейчас собирает тест другая команда "
                              "build: дождитесь её конца и повторите (ничего не записано)"));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    }
    EXPECT_EQ(Build("Г").status, 0);
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Г");
}

// Ctrl-C while the build waits for another one: it stops at once, changing nothing, and ends as
// Ctrl-C ends a program.
TEST_F(BuildSafety, CtrlCWhileWaitingForAnotherBuildChangesNothing) {
    ASSERT_EQ(Build("Б").status, 0);
    bool busy = false;
    auto lock = FolderLock::TryHold(Out(), busy);
    ASSERT_TRUE(lock.has_value());
    const auto result = testing::InterruptCli(dir_.Path(), {"build", "--force", "g.txt", "out"},
                                              "занята другой командой build: жду её конца");
    lock.reset();  // on Windows, a file in the folder
#ifdef _WIN32
    EXPECT_EQ(static_cast<unsigned>(result.status), 0xC000013Au) << result.out;
    // A console window would take the focus from the window tests run beside this one.
    EXPECT_FALSE(result.consoleWindow);
#else
    EXPECT_EQ(result.status, 128 + SIGINT) << result.out;
#endif
    EXPECT_THAT(result.out, HasSubstr("Сборка прервана: в папке out ничего не изменено."));
    // Stopped while waiting, not after waiting the wait out (no clock: a loaded machine starts
    // the program slowly, under Wine above all).
    EXPECT_THAT(result.out, Not(HasSubstr("дождитесь её конца и повторите")));
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_TRUE(Hidden(Out()).empty());
}

#ifndef _WIN32
// Ctrl-C, a kill's SIGTERM, a closed terminal's SIGHUP while the build waits for another one: it
// stops at once, changing nothing, and ends killed by that signal, as a shell sees it (not by an
// exit status of the same number).
class SignalWhileWaiting : public BuildSafety, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileWaiting, EndsTheBuildByThatSignalChangingNothing) {
    ASSERT_EQ(Build("Б").status, 0);
    bool busy = false;
    auto lock = FolderLock::TryHold(Out(), busy);
    ASSERT_TRUE(lock.has_value());
    const auto result = testing::InterruptCli(dir_.Path(), {"build", "--force", "g.txt", "out"},
                                              "жду её конца", GetParam());
    EXPECT_EQ(result.signal, GetParam()) << result.status << result.out;
    EXPECT_EQ(testing::Times(result.out, "Сборка прервана: в папке out ничего не изменено."), 1)
        << result.out;
    EXPECT_EQ(testing::Times(result.out, "жду её конца"), 1) << result.out;
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_TRUE(Hidden(Out()).empty());
}

INSTANTIATE_TEST_SUITE_P(BuildSafety, SignalWhileWaiting,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
                             return std::string(info.param == SIGINT    ? "SIGINT"
                                                : info.param == SIGTERM ? "SIGTERM"
                                                                        : "SIGHUP");
                         });

// Started by nohup (SIGHUP ignored), the build is not stopped by a closed terminal: it waits the
// other build out as it would have, and says so once.
TEST_F(BuildSafety, ABuildStartedWithHangUpIgnoredKeepsIgnoringIt) {
    ASSERT_EQ(Build("Б").status, 0);
    bool busy = false;
    auto lock = FolderLock::TryHold(Out(), busy);
    ASSERT_TRUE(lock.has_value());
    const auto result = testing::InterruptCli(dir_.Path(), {"build", "--force", "g.txt", "out"},
                                              "жду её конца", SIGHUP, SIGHUP);
    EXPECT_EQ(result.signal, 0) << result.out;
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("дождитесь её конца и повторите"));
    EXPECT_THAT(result.out, Not(HasSubstr("Сборка прервана")));
    EXPECT_EQ(testing::Times(result.out, "жду её конца"), 1) << result.out;
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
}
#endif

#ifndef _WIN32
using testing::SmallDisk;

// A set is 15 pictures of 225 KB and their texts, about 3.5 MB; the build writes the new one
// beside the old before swapping.
TEST_F(BuildSafety, AFullDiskIsNamedAndNothingIsWritten) {
    SmallDisk disk(Out(), "1m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const auto result = Build("Б");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: не удалось записать тест в out: на диске не хватает места "
                          "(ничего не записано)"));
    EXPECT_TRUE(fs::is_empty(Out())) << result.out;
}

TEST_F(BuildSafety, AFullDiskIsNamedAndTheEarlierSetKept) {
    SmallDisk disk(Out(), "5m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(Build("Б").status, 0);
    const auto result = Build("Г");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: не удалось записать тест в out: на диске не хватает места "
                          "(прежний набор не тронут)"));
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_TRUE(Hidden(Out()).empty());
}
#endif

#ifndef _WIN32
// A read-only stick: --fix-encoding says so, does not advise running it again, and leaves the
// file as it was.
TEST_F(BuildSafety, FixEncodingOnAReadOnlyMediumSaysSoAndChangesNothing) {
    SmallDisk disk(Out(), "5m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(Build("Б").status, 0);
    const std::string utf8Key = "Б\r\n";
    dir_.Write("out/Answer/Answer 6.txt", utf8Key);
    ASSERT_TRUE(disk.MakeReadOnly());
    const auto result = RunCli(Out(), {"check", "--fix-encoding"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out,
                HasSubstr("ошибка: Answer/Answer 6.txt: не переписан: носитель только для "
                          "чтения (например, флешка с защитой от записи)\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("--fix-encoding")));
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 6.txt"), utf8Key);
}

// Fills the disk at folder until only pages (of 4 KB) are free.
void FillLeaving(const fs::path& folder, unsigned long pages) {
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
    const unsigned long page = 4096, free = disk.f_bavail * disk.f_frsize;
    ASSERT_GT(free, pages * page);
    std::ofstream(folder / "filler", std::ios::binary) << std::string(free - pages * page, 'x');
    ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
    ASSERT_EQ(disk.f_bavail * disk.f_frsize, pages * page);
}

// A full disk while --fix-encoding rewrites a key: with no room for the backup, or room for the
// backup only, the key stays as it was and nothing half written is left beside it.
class FixEncodingOnAFullDisk : public BuildSafety, public ::testing::WithParamInterface<int> {};

TEST_P(FixEncodingOnAFullDisk, LeavesTheKeyAndNothingBeside) {
    SmallDisk disk(Out(), "5m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(Build("Б").status, 0);
    const std::string utf8Key = "Б\r\n";
    dir_.Write("out/Answer/Answer 6.txt", utf8Key);
    FillLeaving(Out(), static_cast<unsigned long>(GetParam()));
    const auto result = RunCli(Out(), {"check", "--fix-encoding"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("ошибка: Answer/Answer 6.txt: не переписан: на диске не "
                                      "хватает места\n"));
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 6.txt"), utf8Key);
    EXPECT_FALSE(fs::exists(Out() / "Answer/Answer 6.txt.new"));
    // A backup made is whole: the key's own bytes.
    if (fs::exists(Out() / "Answer/Answer 6.txt.bak")) {
        EXPECT_EQ(Slurp(Out() / "Answer/Answer 6.txt.bak"), utf8Key);
    }
    EXPECT_EQ(GetParam() == 1, fs::exists(Out() / "Answer/Answer 6.txt.bak"));
}

INSTANTIATE_TEST_SUITE_P(BuildSafety, FixEncodingOnAFullDisk, ::testing::Values(0, 1),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("no_room")
                                                    : std::string("room_for_the_backup_only");
                         });

// The stick fails to take the bytes through to the disk (fsync fails) while --fix-encoding
// writes the backup (the first flush) or the converted key (the second): the key stays as it
// was, said as a writing error, and nothing half written is left beside it.
class FixEncodingFlushFails : public BuildSafety, public ::testing::WithParamInterface<int> {};

TEST_P(FixEncodingFlushFails, LeavesTheKeyAndSaysSo) {
    if (!testing::HasStrace()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    const std::string utf8Key = "Б\r\n";
    dir_.Write("out/Answer/Answer 6.txt", utf8Key);
    const int status = testing::RunFaultedAt(
        Out(), "fsync", GetParam(), "error=EIO",
        "'" + testing::CliProgram() + "' check --fix-encoding >said.txt 2>&1");
    const std::string said = Slurp(Out() / "said.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << said;
    EXPECT_THAT(said, HasSubstr("ошибка: Answer/Answer 6.txt: не переписан: ошибка чтения или "
                                "записи (носитель неисправен или отключён)\n"));
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 6.txt"), utf8Key);
    EXPECT_FALSE(fs::exists(Out() / "Answer/Answer 6.txt.new"));
}

INSTANTIATE_TEST_SUITE_P(BuildSafety, FixEncodingFlushFails, ::testing::Values(1, 2),
                         [](const auto& info) {
                             return info.param == 1 ? std::string("flushing_the_backup")
                                                    : std::string("flushing_the_new_key");
                         });

// root converting a teacher's key: the key and its backup stay the teacher's, with the key's
// rights (a key only its owner may read is not made readable to all by its backup).
TEST_F(BuildSafety, FixEncodingByRootKeepsTheTeachersOwnerAndRights) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
    ASSERT_EQ(Build("Б").status, 0);
    const fs::path key = Out() / "Answer/Answer 6.txt";
    dir_.Write("out/Answer/Answer 6.txt", "Б\r\n");
    ASSERT_EQ(::chown(key.c_str(), 1234, 2345), 0);
    fs::permissions(key, static_cast<fs::perms>(0600));
    const auto result = RunCli(Out(), {"check", "--fix-encoding"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Slurp(key), "\xC1\r\n");
    for (const fs::path& file : {key, fs::path(key.string() + ".bak")}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_uid, 1234u) << file;
        EXPECT_EQ(st.st_gid, 2345u) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

// The USB stick pulled out just after the swap (the folder taken away when the last folder has
// been moved in): said as such, not as 45 unreachable files; put back, the set is the new one,
// its build finished as check advises.
TEST_F(BuildSafety, AMediumPulledOutAfterTheSwapIsSaidSo) {
    if (!testing::HasStrace()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    // The seventh rename is the swap's last move; the build stops there until the folder is gone.
    // The build ends normally here, and a leak check cannot run under a tracer: none is made.
    const std::string command =
        "cd '" + dir_.Path().string() +
        "' && { ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o "
        "/dev/null -e inject=rename:signal=SIGSTOP:when=7 '" +
        testing::CliProgram() +
        "' build --force g.txt out >said.txt 2>&1 & s=$!; n=0; "
        "until [ -e out/.geotest-swap ] && [ -d out/Answer ] && [ ! -e out/.geotest-build/Answer "
        "]; do n=$((n+1)); [ $n -gt 3000 ] && exit 99; sleep 0.01; done; "
        "mv out unplugged && pkill -CONT -P $s; wait $s; }";
    const int status = std::system(command.c_str());
    const std::string said = Slurp(dir_.Path() / "said.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << said;
    EXPECT_THAT(said,
                HasSubstr("Набор в out заменён новым (он проверен до замены), но папка сразу после "
                          "этого стала недоступна: такой папки или файла нет. Если флешку вынули, "
                          "вставьте её снова и проверьте набор: geotest-cli check out\n"));
    EXPECT_THAT(said, Not(HasSubstr("недоступен")));
    EXPECT_THAT(said, Not(HasSubstr("Тест собран")));

    fs::rename(dir_.Path() / "unplugged", Out());
    const auto checked = RunCli(dir_.Path(), {"check", "out"});
    EXPECT_THAT(checked.out, HasSubstr("сборка теста в эту папку была прервана"));
    EXPECT_EQ(RunCli(dir_.Path(), {"build", "--finish", "out"}).status, 0);
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Г");
    EXPECT_TRUE(Hidden(Out()).empty());
}
#endif

// Two builds started together, again and again: each time one whole set, of a build that said
// it was done, and nothing hidden left.
TEST_F(BuildSafety, TwoBuildsAtOnceNeverMix) {
    ASSERT_EQ(Build("Б").status, 0);
    for (int round = 0; round < 4; ++round) {
        testing::CliResult g, zh;
        std::thread other([&] { g = Build("Г"); });
        zh = Build("Ж");
        other.join();
        const std::string present = WholeSet(Out(), {"Г", "Ж"});
        ASSERT_NE(present, "") << g.out << zh.out;
        EXPECT_EQ((present == "Г" ? g : zh).status, 0) << g.out << zh.out;
        EXPECT_TRUE(Hidden(Out()).empty());
    }
}

// The state a swap killed after `moves` of its six folder moves leaves: the old set (Б) and the
// new one (Г, complete in the staging folder), the journal naming both.
void Interrupt(const fs::path& out, const fs::path& staged, int moves) {
    fs::create_directories(SwapAside(out));
    fs::rename(staged, SwapStaging(out));
    const std::vector<std::string> old = {"Answer", "Pic", "Question"};
    const std::vector<std::string> fresh = {"Question", "Pic", "Answer"};
    std::string journal = "geotest folder swap 1\n";
    for (const auto& name : old) journal += "old " + name + "\n";
    for (const auto& name : fresh) journal += "new " + name + "\n";
    std::ofstream(SwapJournal(out), std::ios::binary) << journal;
    for (int i = 0; i < moves; ++i) {
        if (i < 3)
            fs::rename(out / old[i], SwapAside(out) / old[i]);
        else
            fs::rename(SwapStaging(out) / fresh[i - 3], out / fresh[i - 3]);
    }
}

class InterruptedSwap : public BuildSafety, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedSwap, IsReportedByCheckAndFinishedWhole) {
    ASSERT_EQ(Build("Б").status, 0);
    const auto staged = RunCli(dir_.Path(), {"build", "g.txt", "staged"});
    ASSERT_EQ(staged.status, 0) << staged.out << staged.err;
    Interrupt(Out(), dir_.Path() / "staged", GetParam());

    const auto checked = RunCli(dir_.Path(), {"check", "out"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.out, HasSubstr("ошибка: .: сборка теста в эту папку была прервана"));

    // The next build, even one that may not replace the set, first finishes the swap.
    const auto next = Build("Ж", false);
    EXPECT_EQ(next.status, 1) << next.out << next.err;
    EXPECT_THAT(next.out, HasSubstr("Прерванная сборка в out завершена"));
    EXPECT_THAT(next.out, HasSubstr("уже есть набор"));
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Г");
    EXPECT_TRUE(Hidden(Out()).empty());
    EXPECT_EQ(RunCli(dir_.Path(), {"build", "--finish", "out"}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(BuildSafety, InterruptedSwap, ::testing::Range(0, 7),
                         [](const auto& info) {
                             return "after_" + std::to_string(info.param) + "_moves";
                         });

#ifndef _WIN32
// The real thing: the build killed by the kernel at a chosen system call (strace's fault
// injection), then the next build: the old set or the new one, whole, never lost.
struct KillPoint {
    const char* call;
    int when;
};

class KilledBuild : public BuildSafety, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledBuild, LeavesTheOldSetOrTheNewWhole) {
    if (!testing::HasStrace()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    const int killed = testing::RunFaultedAt(
        dir_.Path(), GetParam().call, GetParam().when, "signal=SIGKILL",
        "'" + testing::CliProgram() + "' build --force g.txt out >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(killed) && WEXITSTATUS(killed) == 128 + 9) << "not killed: " << killed;

    const auto next = Build("Ж", false);
    EXPECT_THAT(next.out, HasSubstr("уже есть набор"));
    EXPECT_NE(WholeSet(Out(), {"Б", "Г"}), "") << next.out;
    EXPECT_TRUE(Hidden(Out()).empty());
    EXPECT_EQ(RunCli(dir_.Path(), {"check", "out"}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BuildSafety, KilledBuild,
    ::testing::Values(KillPoint{"fsync", 1}, KillPoint{"fsync", 45}, KillPoint{"rename", 1},
                      KillPoint{"rename", 2}, KillPoint{"rename", 3}, KillPoint{"rename", 4},
                      KillPoint{"rename", 5}, KillPoint{"rename", 6}, KillPoint{"rename", 7},
                      KillPoint{"unlink", 1}, KillPoint{"unlink", 2}, KillPoint{"unlink", 3}),
    [](const auto& info) {
        return std::string(info.param.call) + "_" + std::to_string(info.param.when);
    });

// Ctrl-C, a kill's SIGTERM or a closed terminal at a chosen system call of the build: it ends as
// that signal ends a program, and leaves the old set or the new one whole with nothing beside,
// without waiting for a next build to put it right.
struct StopPoint {
    const char* signal;
    int number;
    const char* call;
    int when;
    const char* set;  // the set left: the old "Б", or the new "Г" once the swap has begun
};

void PrintTo(const StopPoint& at, std::ostream* out) {
    *out << at.signal << " at " << at.call << " " << at.when;
}

class StoppedBuild : public BuildSafety, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(StoppedBuild, EndsWithTheOldSetOrTheNewAndNothingElse) {
    if (!testing::HasStrace()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    const StopPoint& at = GetParam();
    const int stopped = testing::RunFaultedAt(
        dir_.Path(), at.call, at.when, std::string("signal=") + at.signal,
        "'" + testing::CliProgram() + "' build --force g.txt out >said.txt 2>&1");
    const std::string said = Slurp(dir_.Path() / "said.txt");
    ASSERT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 128 + at.number)
        << "status " << stopped << ": " << said;
    EXPECT_THAT(said, HasSubstr("Сборка прервана"));
    // Stopped once the swap had begun: the new set is in, and said to be unchecked, not checked.
    if (std::string(at.set) == "Г") {
        EXPECT_EQ(testing::Times(said, "набор уже был заменён"), 1) << said;
    }
    EXPECT_THAT(said, Not(HasSubstr("Тест собран"))) << said;

    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), at.set) << said;
    EXPECT_TRUE(Hidden(Out()).empty()) << said;
    const auto checked = RunCli(dir_.Path(), {"check", "out"});
    EXPECT_EQ(checked.status, 0) << checked.out;
}

INSTANTIATE_TEST_SUITE_P(BuildSafety, StoppedBuild,
                         ::testing::Values(StopPoint{"SIGINT", 2, "fsync", 1, "Б"},
                                           StopPoint{"SIGTERM", 15, "fsync", 20, "Б"},
                                           StopPoint{"SIGHUP", 1, "fsync", 45, "Б"},
                                           StopPoint{"SIGINT", 2, "fsync", 47, "Б"},
                                           StopPoint{"SIGTERM", 15, "rename", 1, "Г"},
                                           StopPoint{"SIGINT", 2, "rename", 4, "Г"},
                                           StopPoint{"SIGINT", 2, "rename", 7, "Г"},
                                           StopPoint{"SIGTERM", 15, "unlink", 2, "Г"}),
                         [](const auto& info) {
                             return std::string(info.param.signal) + "_at_" + info.param.call +
                                    "_" + std::to_string(info.param.when);
                         });
#endif

}  // namespace
}  // namespace geotest
