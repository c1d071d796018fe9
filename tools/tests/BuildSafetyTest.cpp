// Suite: geotest-cli build never loses or mixes a teacher's test: files inside the folders it
// replaces, one build at a time, and a build interrupted at any step.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "platform/QuestionText.h"
#include "testing/Slurp.h"
#ifndef _WIN32
#include "testing/SmallDisk.h"
#endif
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"
#include "tools/tests/SourceText.h"

namespace geotest {
namespace {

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
    fs::path Out() const { return dir_.Path() / "out"; }
    TempDir dir_;
};

TEST_F(BuildSafety, RefusesToReplaceAFolderHoldingItsSourceOrAPicture) {
    ASSERT_EQ(Build("Б").status, 0);
    // The source kept in the data set's Question folder.
    dir_.Write("out/Question/src.txt", SourceRightWith("Г"));
    auto result = RunCli(dir_.Path(), {"build", "--force", "out/Question/src.txt", "out"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("файл лежит в папке out/Question, которую сборка заменит: "
                              "перенесите его оттуда"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(fs::exists(Out() / "Question/src.txt"));

    // A picture taken from the data set's Pic folder.
    fs::remove(Out() / "Question/src.txt");
    dir_.Write("out/Pic/photo.bmp", testing::SolidBitmap(10, 10));
    dir_.Write("src.txt",
               Replace(SourceRightWith("Г"), "Рисунок: p1.bmp", "Рисунок: out/Pic/photo.bmp"));
    result = RunCli(dir_.Path(), {"build", "--force", "src.txt", "out"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: src.txt, строка 3: рисунок «out/Pic/photo.bmp» лежит в "
                              "папке out/Pic, которую сборка заменит"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(fs::exists(Out() / "Pic/photo.bmp"));
    EXPECT_EQ(WholeSet(Out(), {"Б"}), "Б");
}

// --force replaces the set's own files; anything else in its folders (a photo, notes, a folder of
// old keys) or a plain file where a folder goes stops the build, named, and stays.
TEST_F(BuildSafety, ForceNeverDeletesWhatIsNotTheSets) {
    ASSERT_EQ(Build("Б").status, 0);
    dir_.Write("out/Pic/photo.jpg", "a teacher's photo");
    dir_.Write("out/Question/notes.txt", "notes");
    dir_.Write("out/Answer/old/Answer 1.txt", "\xC0\r\n");
    auto result = Build("Г");
    EXPECT_EQ(result.status, 1) << result.out;
    for (const char* said :
         {"в папке out/Answer есть то, что не входит в набор: «old»; сборка удалила бы это "
          "вместе с папкой (перенесите оттуда)",
          "в папке out/Pic есть то, что не входит в набор: «photo.jpg»",
          "в папке out/Question есть то, что не входит в набор: «notes.txt»"})
        EXPECT_NE(result.out.find(said), std::string::npos) << said << result.out;
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_EQ(Slurp(Out() / "Pic/photo.jpg"), "a teacher's photo");
    EXPECT_EQ(Slurp(Out() / "Question/notes.txt"), "notes");
    EXPECT_TRUE(fs::exists(Out() / "Answer/old/Answer 1.txt"));

    // Moved away, the set is replaced.
    fs::remove(Out() / "Pic/photo.jpg");
    fs::remove(Out() / "Question/notes.txt");
    fs::remove_all(Out() / "Answer/old");
    EXPECT_EQ(Build("Г").status, 0);
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Г");
}

// A folder of the teacher's own pictures named like one of the set's is no set: it is named as
// what it is, and kept.
TEST_F(BuildSafety, AFolderLikeOneOfTheSetsIsNotCalledASet) {
    dir_.Write("out/Pic/photo.jpg", "a teacher's photo");
    const auto result = Build("Б", false);
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: в папке out есть «Pic», но это не набор (в наборе три "
                              "папки: Question, Pic и Answer), а сборка записала бы на это место "
                              "свою: переименуйте или перенесите это, или соберите тест в другую "
                              "папку (ничего не записано)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("уже есть набор"), std::string::npos) << result.out;
    EXPECT_EQ(Slurp(Out() / "Pic/photo.jpg"), "a teacher's photo");
    // All three, in any letter case, are a set.
    dir_.MakeDir("out/QUESTION");
    dir_.MakeDir("out/answer");
    EXPECT_NE(Build("Б", false).out.find("ошибка: в папке out уже есть набор"), std::string::npos);
}

TEST_F(BuildSafety, ForceNeverReplacesAFileWhereAFolderGoes) {
    dir_.Write("out/Pic", "a teacher's file named Pic");
    const auto result = Build("Б");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("в папке out лежит «Pic», а не папка набора: сборка заменила бы "
                              "это (переименуйте или перенесите его)"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(Slurp(Out() / "Pic"), "a teacher's file named Pic");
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
        EXPECT_NE(result.out.find("ошибка: в папку out сейчас собирает тест другая команда "
                                  "build: дождитесь её конца и повторите (ничего не записано)"),
                  std::string::npos)
            << result.out;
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
#else
    EXPECT_EQ(result.status, 128 + SIGINT) << result.out;
#endif
    EXPECT_NE(result.out.find("Сборка прервана: в папке out ничего не изменено."),
              std::string::npos)
        << result.out;
    // Stopped while waiting, not after waiting the wait out (no clock: a loaded machine starts
    // the program slowly, under Wine above all).
    EXPECT_EQ(result.out.find("дождитесь её конца и повторите"), std::string::npos) << result.out;
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_TRUE(Hidden(Out()).empty());
}

// A finding check would make of the new set (here a text the question box cannot hold) stops the
// build before the swap: the old set stays whole, and the error names the question's line.
TEST_F(BuildSafety, ASetThatFailsCheckNeverReplacesTheOldOne) {
    ASSERT_EQ(Build("Б").status, 0);
    const std::string over(MemoCapacity, 'x');
    dir_.Write(Name("Г"), Replace(SourceRightWith("Г"), "3. Г Какие страны?\n",
                                  "3. Г Какие страны?\n" + over + "\n"));
    const auto result = Build("Г");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: g.txt, строка " + std::to_string(testing::QuestionLine(3)) +
                              ": в наборе Question/Question 3.txt: программа покажет «Text "
                              "exceeds memo capacity.»\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Тест не собран: исправьте ошибки в g.txt (в папке out ничего не "
                              "изменено)."),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Тест собран"), std::string::npos) << result.out;
    EXPECT_EQ(WholeSet(Out(), {"Б", "Г"}), "Б");
    EXPECT_TRUE(Hidden(Out()).empty());
    // One byte less fits: the text is as long as the box holds.
    dir_.Write(Name("Г"), Replace(SourceRightWith("Г"), "3. Г Какие страны?\n",
                                  over.substr(0, MemoCapacity - 2) + "\n"));
    EXPECT_EQ(Build("Г").status, 0);
    EXPECT_EQ(fs::file_size(Out() / "Question/Question 3.txt"), MemoCapacity);
}

// A name the disk cannot hold is said as such, and nothing is made.
TEST_F(BuildSafety, AFolderNameTheDiskCannotHoldIsSaidSo) {
    const std::string name(300, 'a');
    const auto result = RunCli(dir_.Path(), {"build", "b.txt", name});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: не удалось создать папку " + name +
                              ": имя слишком длинное для этого носителя (ничего не записано)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("нет прав"), std::string::npos) << result.out;
}

// A file where the folder should be: said at once, not after waiting for a build that is not.
TEST_F(BuildSafety, AnOutputThatIsNoFolderIsRefusedAtOnce) {
    dir_.Write("out", "a teacher's file");
    const auto result = Build("Б");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: в папку out нельзя записать (это не папка или нет прав на "
                              "неё): ничего не записано"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("жду её конца"), std::string::npos) << result.out;  // no waiting
    EXPECT_EQ(Slurp(Out()), "a teacher's file");
}

#ifndef _WIN32
using testing::SmallDisk;

// A set is 15 pictures of 225 KB and their texts, about 3.5 MB; the build writes the new one
// beside the old before swapping.
TEST_F(BuildSafety, AFullDiskIsNamedAndNothingIsWritten) {
    SmallDisk disk(Out(), "1m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const auto result = Build("Б");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: не удалось записать тест в out: на диске не хватает места "
                              "(ничего не записано)"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(fs::is_empty(Out())) << result.out;
}

TEST_F(BuildSafety, AFullDiskIsNamedAndTheEarlierSetKept) {
    SmallDisk disk(Out(), "5m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(Build("Б").status, 0);
    const auto result = Build("Г");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ошибка: не удалось записать тест в out: на диске не хватает места "
                              "(прежний набор не тронут)"),
              std::string::npos)
        << result.out;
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
    EXPECT_NE(result.out.find("ошибка: Answer/Answer 6.txt: не переписан: носитель только для "
                              "чтения (например, флешка с защитой от записи)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("--fix-encoding"), std::string::npos) << result.out;
    EXPECT_EQ(Slurp(Out() / "Answer/Answer 6.txt"), utf8Key);
}

// The USB stick pulled out just after the swap (the folder taken away when the last folder has
// been moved in): said as such, not as 45 unreachable files; put back, the set is the new one,
// its build finished as check advises.
TEST_F(BuildSafety, AMediumPulledOutAfterTheSwapIsSaidSo) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    // The seventh rename is the swap's last move; the build stops there until the folder is gone.
    // The build ends normally here, and a leak check cannot run under a tracer: none is made.
    const std::string command =
        "cd '" + dir_.Path().string() +
        "' && { ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o "
        "/dev/null -e inject=rename:signal=SIGSTOP:when=7 '" GEOTEST_CLI
        "' build --force g.txt out >said.txt 2>&1 & s=$!; n=0; "
        "until [ -e out/.geotest-swap ] && [ -d out/Answer ] && [ ! -e out/.geotest-build/Answer "
        "]; do n=$((n+1)); [ $n -gt 3000 ] && exit 99; sleep 0.01; done; "
        "mv out unplugged && pkill -CONT -P $s; wait $s; }";
    const int status = std::system(command.c_str());
    const std::string said = Slurp(dir_.Path() / "said.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << said;
    EXPECT_NE(said.find("Набор в out заменён новым (он проверен до замены), но папка сразу после "
                        "этого стала недоступна: такой папки или файла нет. Если флешку вынули, "
                        "вставьте её снова и проверьте набор: geotest-cli check out\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("недоступен"), std::string::npos) << said;
    EXPECT_EQ(said.find("Тест собран"), std::string::npos) << said;

    fs::rename(dir_.Path() / "unplugged", Out());
    const auto checked = RunCli(dir_.Path(), {"check", "out"});
    EXPECT_NE(checked.out.find("сборка теста в эту папку была прервана"), std::string::npos)
        << checked.out;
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
    ASSERT_EQ(RunCli(dir_.Path(), {"build", "g.txt", "staged"}).status, 0);
    Interrupt(Out(), dir_.Path() / "staged", GetParam());

    const auto checked = RunCli(dir_.Path(), {"check", "out"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find("ошибка: .: сборка теста в эту папку была прервана"),
              std::string::npos)
        << checked.out;

    // The next build, even one that may not replace the set, first finishes the swap.
    const auto next = Build("Ж", false);
    EXPECT_EQ(next.status, 1) << next.out << next.err;
    EXPECT_NE(next.out.find("Прерванная сборка в out завершена"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("уже есть набор"), std::string::npos) << next.out;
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
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    const std::string command = "cd '" + dir_.Path().string() +
                                "' && strace -f -o /dev/null -e inject=" + GetParam().call +
                                ":signal=SIGKILL:when=" + std::to_string(GetParam().when) +
                                " '" GEOTEST_CLI "' build --force g.txt out >/dev/null 2>&1";
    const int killed = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(killed) && WEXITSTATUS(killed) == 128 + 9) << "not killed: " << killed;

    const auto next = Build("Ж", false);
    EXPECT_NE(next.out.find("уже есть набор"), std::string::npos) << next.out;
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

class StoppedBuild : public BuildSafety, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(StoppedBuild, EndsWithTheOldSetOrTheNewAndNothingElse) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(Build("Б").status, 0);
    const StopPoint& at = GetParam();
    const std::string command = "cd '" + dir_.Path().string() +
                                "' && strace -f -o /dev/null -e inject=" + at.call +
                                ":signal=" + at.signal + ":when=" + std::to_string(at.when) +
                                " '" GEOTEST_CLI "' build --force g.txt out >said.txt 2>&1";
    const int stopped = std::system(command.c_str());
    const std::string said = Slurp(dir_.Path() / "said.txt");
    ASSERT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 128 + at.number)
        << "status " << stopped << ": " << said;
    EXPECT_NE(said.find("Сборка прервана"), std::string::npos) << said;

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
