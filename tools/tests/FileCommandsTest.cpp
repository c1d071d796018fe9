// Suite: geotest-cli picture and text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/statvfs.h>
#include <sys/wait.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "testing/HostTexts.h"
#include "testing/Sample.h"
#ifndef _WIN32
#include "testing/SmallDisk.h"
#endif
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;

using testing::RunCli;
using testing::Slurp;
using testing::TempDir;

// Follows four pixels from 0xRRGGBB values to the file: after the header a P6 picture holds red,
// green and blue bytes, row by row from the top, so 0x112233 comes out as 11 22 33 and the second
// row starts at 77.
TEST(PictureCommand, WritesTheWholePictureAsPpm) {
    TempDir dir;
    BitmapPlan plan;
    plan.Width = 2;
    plan.Height = 2;
    plan.Values = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    dir.Write("in.bmp", EncodeBitmap(plan));
    const auto result = RunCli(dir.Path(), {"picture", "in.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 0) << result.err;
    // None of the chosen colours has a zero byte: a std::string made from a literal ends at the
    // first one, and the expected text would be cut short.
    EXPECT_EQ(Slurp(dir.Path() / "out.ppm"),
              std::string("P6\n2 2\n255\n\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC"));
}

// Three ways to fail, each with its own message: a file that does not begin with BM, one that does
// but ends after five bytes, inside the header, and one that is not there.
TEST(PictureCommand, FailuresAsTheErrorBoxShowsThem) {
    TempDir dir;
    dir.Write("bad.bmp", "BA and nothing else");
    dir.Write("short.bmp", "BM123");
    auto result = RunCli(dir.Path(), {"picture", "bad.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "geotest-cli picture: программа покажет «Bitmap image is not valid.»\n");
    result = RunCli(dir.Path(), {"picture", "short.bmp", "out.ppm"});
    EXPECT_EQ(result.err, "geotest-cli picture: программа покажет «Stream read error.»\n");
    result = RunCli(dir.Path(), {"picture", "missing.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 1);
    // The message carries the full path, not the name as typed. The system's reason is held in
    // Windows-1251 and has to be converted before it is compared with the tool's UTF-8 output.
    EXPECT_EQ(result.err, "geotest-cli picture: программа покажет «Cannot open file \"" +
                              dir.HostPathOf("missing.bmp") + "\". " +
                              Cp1251ToUtf8(testing::NoSuchFileText()) + ".»\n");
}

// The output named as the input, however it is named, would overwrite the picture.
TEST(PictureCommand, RefusesToWriteOverItsOwnInput) {
    TempDir dir;
    BitmapPlan plan;
    plan.Width = 1;
    plan.Height = 1;
    plan.Values = {0x112233};
    const std::string bitmap = EncodeBitmap(plan);
    dir.Write("in.bmp", bitmap);
    dir.MakeDir("sub");
    // Three spellings of one path, which a comparison of the strings would take for different
    // files. The folder sub has to exist for the third to resolve.
    std::vector<std::string> outputs = {"in.bmp", "./in.bmp", "sub/../in.bmp"};
#ifndef _WIN32
    // A symbolic link's target is read from the link's own folder, so the bare name is enough; the
    // hard link needs the full path. Resolving paths does not reveal the hard link, since both
    // names are equally real: only the file's identity does.
    std::filesystem::create_symlink("in.bmp", dir.Path() / "link.ppm");
    std::filesystem::create_hard_link(dir.Path() / "in.bmp", dir.Path() / "hard.ppm");
    outputs.insert(outputs.end(), {"link.ppm", "hard.ppm"});
#endif
    for (const std::string& out : outputs) {
        const auto result = RunCli(dir.Path(), {"picture", "in.bmp", out});
        EXPECT_EQ(result.status, 2) << out;
        EXPECT_EQ(result.err, "geotest-cli picture: «" + out +
                                  "» — это сама картинка «in.bmp»: она не будет перезаписана "
                                  "(назовите файл .ppm иначе)\n")
            << out;
        // Checked after each attempt, so the spelling that damaged the picture is the one named.
        EXPECT_EQ(Slurp(dir.Path() / "in.bmp"), bitmap) << out;
    }
    // Another file of the same content is no input: it is written.
    dir.Write("copy.ppm", bitmap);
    EXPECT_EQ(RunCli(dir.Path(), {"picture", "in.bmp", "copy.ppm"}).status, 0);
    // The file began as a bitmap, with BM, so P6 shows that it really was replaced.
    EXPECT_EQ(Slurp(dir.Path() / "copy.ppm").substr(0, 2), "P6");
}

TEST(TextCommand, PrintsTheLinesInUtf8) {
    TempDir dir;
    // The explicit length of 27 carries the text past the zero byte; without it the string would
    // end there and "hidden" would never reach the file. The output shows the rules: \r\n and a
    // lone \r each end a line, the zero byte ends the text, and the last line gets a line end of
    // its own.
    dir.Write(
        "q.txt",
        std::string("\xC2\xEE\xEF\xF0\xEE\xF1\r\n\xC0) \xE4\xE0\r\xC1) \xED\xE5\xF2\0hidden", 27));
    const auto result = RunCli(dir.Path(), {"text", "q.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Вопрос\nА) да\nБ) нет\n");
}

TEST(TextCommand, FolderInThePlaceOfTheFile) {
    TempDir dir;
    dir.MakeDir("q.txt");
    const auto result = RunCli(dir.Path(), {"text", "q.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "geotest-cli text: программа покажет «Cannot open file \"" +
                              dir.HostPathOf("q.txt") + "\". " +
                              Cp1251ToUtf8(testing::DeniedText()) + ".»\n");
}

#ifndef _WIN32
// A command whose report cannot be written (standard output on a full disk) has failed, and
// says so on standard error, whatever it did besides.
struct CutOffCase {
    const char* name;
    std::vector<std::string> args;
    int status;  // what the command gives otherwise: 0, or its own failure's status kept
};

class OutputCutOff : public ::testing::TestWithParam<CutOffCase> {};

// Starts the program through the shell instead of RunCli, because its standard output has to be
// /dev/full, a device on which each write fails as on a full disk.
TEST_P(OutputCutOff, IsAFailureSaidOnStandardError) {
    TempDir dir;
    testing::CopySample(dir);
    // Single quotes keep arguments with spaces, such as "Question/Question 1.txt", in one piece.
    std::string command = "cd '" + dir.Path().string() + "' && '" + testing::CliProgram() + "'";
    for (const std::string& arg : GetParam().args) command += " '" + arg + "'";
    command += " </dev/null >/dev/full 2>err.txt";
    // The value is a wait status, not an exit code, so it has to be taken apart with the macros
    // below.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    // A success turns into 1, while a failure keeps its own status: help goes from 0 to 1, and the
    // call without a command stays at 2.
    EXPECT_EQ(WEXITSTATUS(raw), GetParam().status == 0 ? 1 : GetParam().status);
    EXPECT_EQ(Slurp(dir.Path() / "err.txt"),
              "geotest-cli: не удалось вывести результат: на диске не хватает места\n");
}

INSTANTIATE_TEST_SUITE_P(
    FileCommands, OutputCutOff,
    ::testing::Values(CutOffCase{"text", {"text", "Question/Question 1.txt"}, 0},
                      CutOffCase{"check", {"check"}, 0}, CutOffCase{"help", {"--help"}, 0},
                      CutOffCase{"usage_for_no_command", {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture that cannot be written for a full disk: said with the reason, an earlier OUT kept
// whole, nothing half written beside it.
TEST(PictureCommand, AFullDiskIsSaidAndTheEarlierPictureKept) {
    TempDir dir;
    BitmapPlan plan;
    plan.Width = 400;
    plan.Height = 300;
    // As a PPM this takes 400 * 300 * 3 = 360000 bytes. The 1 MiB disk with 700 KiB of filler has
    // at most 324 KiB, or 331776 bytes, left, so the write must fail.
    plan.Values.assign(400 * 300, 0x336699);
    dir.Write("in.bmp", EncodeBitmap(plan));
    // Mounted before anything is written under stick, so that the earlier picture and the filler
    // land on the small disk; in.bmp stays outside and takes no room there.
    testing::SmallDisk disk(dir.Path() / "stick", "1m");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    dir.Write("stick/out.ppm", "an earlier picture");
    dir.Write("stick/filler", std::string(700 * 1024, 'x'));
    const auto result = RunCli(dir.Path(), {"picture", "in.bmp", "stick/out.ppm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "geotest-cli picture: не удалось записать «stick/out.ppm»: на диске не "
              "хватает места\n");
    EXPECT_EQ(Slurp(dir.Path() / "stick/out.ppm"), "an earlier picture");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "stick/out.ppm.new"));
}
#endif

}  // namespace
}  // namespace geotest
