// Suite: geotest-cli picture and text.
#include <gtest/gtest.h>

#include <string>

#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "testing/HostTexts.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"

namespace geotest {
namespace {

using testing::RunCli;
using testing::Slurp;
using testing::TempDir;

TEST(PictureCommand, WritesTheWholePictureAsPpm) {
    TempDir dir;
    BitmapPlan plan;
    plan.Width = 2;
    plan.Height = 2;
    plan.Values = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    dir.Write("in.bmp", EncodeBitmap(plan));
    const auto result = RunCli(dir.Path(), {"picture", "in.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Slurp(dir.Path() / "out.ppm"),
              std::string("P6\n2 2\n255\n\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC"));
}

TEST(PictureCommand, FailuresAsTheErrorBoxShowsThem) {
    TempDir dir;
    dir.Write("bad.bmp", "BA and nothing else");
    dir.Write("short.bmp", "BM123");
    auto result = RunCli(dir.Path(), {"picture", "bad.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Bitmap image is not valid.\n");
    result = RunCli(dir.Path(), {"picture", "short.bmp", "out.ppm"});
    EXPECT_EQ(result.err, "Stream read error.\n");
    result = RunCli(dir.Path(), {"picture", "missing.bmp", "out.ppm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot open file \"" + dir.HostPathOf("missing.bmp") + "\". " +
                              Cp1251ToUtf8(testing::NoSuchFileText()) + ".\n");
}

TEST(TextCommand, PrintsTheLinesInUtf8) {
    TempDir dir;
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
    EXPECT_EQ(result.err, "Cannot open file \"" + dir.HostPathOf("q.txt") + "\". " +
                              Cp1251ToUtf8(testing::DeniedText()) + ".\n");
}

}  // namespace
}  // namespace geotest
