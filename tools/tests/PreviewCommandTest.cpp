// Suite: geotest-cli preview, end to end: each question's screen drawn off screen, and the
// overview sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Bitmap.h"
#include "platform/DataSetLayout.h"
#include "platform/PictureFiles.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/TempDir.h"
#include "tools/tests/CliRunner.h"

namespace geotest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using testing::CopySample;
using testing::kSample;
using testing::RunCli;
using testing::Slurp;
using testing::TempDir;
namespace fs = std::filesystem;

// The question screen's client area, and the picture area in it.
constexpr int kScreenWidth = 824, kScreenHeight = 338;
constexpr int kPictureLeft = 496, kPictureTop = 8;

TBitmap Png(const fs::path& file) {
    TBitmap picture;
    std::string why;
    EXPECT_TRUE(DecodePicture(Slurp(file), 0, picture, why)) << file << ": " << why;
    return picture;
}

std::string NumberedFile(int n) {
    return (n < 10 ? "question-0" : "question-") + std::to_string(n) + ".png";
}

// Whether the screen's picture area shows the bitmap file's top-left 320 x 240, pixel for pixel.
bool ShowsPicture(const TBitmap& screen, const fs::path& bmp) {
    const TBitmap picture = DecodeBitmap(Slurp(bmp));
    for (int y = 0; y < 240 && y < picture.Height; ++y) {
        for (int x = 0; x < 320 && x < picture.Width; ++x) {
            if ((screen.At(kPictureLeft + x, kPictureTop + y) & 0xFFFFFF) !=
                (picture.At(x, y) & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

fs::path SamplePicture(int n) {
    return kSample / "Pic" / (n == 1 ? "Pic 1.Bmp" : "Pic " + std::to_string(n) + ".bmp");
}

// Pixels of the purple the overview marks a broken question's number with, in its cell.
int PurpleIn(const TBitmap& sheet, int n) {
    const int cellWidth = kScreenWidth / 3, cellHeight = kScreenHeight / 3;
    const int left = 8 + (n - 1) % 5 * (cellWidth + 8);
    const int top = 8 + (n - 1) / 5 * (18 + cellHeight + 8);
    int count = 0;
    for (int y = top; y < top + 18; ++y)
        for (int x = left; x < left + cellWidth; ++x) {
            const std::uint32_t p = sheet.At(x, y) & 0xFFFFFF;
            const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            count += r > 0x60 && b > 0x60 && g < 0x40;
        }
    return count;
}

// An output folder that cannot be made is said with why, and nothing is drawn.
TEST(PreviewCommand, AnOutputFolderThatCannotBeMadeSaysWhy) {
    TempDir dir;
    dir.Write("taken", "a teacher's file");
    const std::string tooLong(300, 'a');
    const struct {
        std::string out, why;
    } rows[] = {{"taken", "на её месте файл"}, {tooLong, "имя слишком длинное для этого носителя"}};
    for (const auto& row : rows) {
        const auto result = RunCli(kSample, {"preview", (dir.Path() / row.out).string()});
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_THAT(result.err,
                    HasSubstr("geotest-cli preview: не удалось создать папку «" +
                              (dir.Path() / row.out).string() + "»: " + row.why + "\n"));
    }
    EXPECT_EQ(Slurp(dir.Path() / "taken"), "a teacher's file");
}

TEST(PreviewCommand, DrawsEveryQuestionOfTheSampleAsShownAndAnOverview) {
    TempDir out;
    const auto result = RunCli(kSample, {"preview", out.Path().string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("Ошибок нет."));
    for (int n = 1; n <= QuestionCount; ++n) {
        const TBitmap screen = Png(out.Path() / NumberedFile(n));
        ASSERT_EQ(screen.Width, kScreenWidth) << n;
        ASSERT_EQ(screen.Height, kScreenHeight) << n;
        EXPECT_TRUE(ShowsPicture(screen, SamplePicture(n))) << "question " << n;
    }
    const TBitmap sheet = Png(out.Path() / "overview.png");
    EXPECT_EQ(sheet.Width, 8 + 5 * (kScreenWidth / 3 + 8));
    EXPECT_EQ(sheet.Height, 8 + 3 * (18 + kScreenHeight / 3 + 8));
    for (int n = 1; n <= QuestionCount; ++n) EXPECT_EQ(PurpleIn(sheet, n), 0) << n;
}

TEST(PreviewCommand, AMissingPictureShowsAsTheProgramShowsItAndIsMarked) {
    TempDir dir;
    CopySample(dir);
    fs::remove(dir.Path() / "Pic/Pic 5.bmp");
    const fs::path out = dir.Path() / "preview";
    const auto result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("Вопрос 5: "));
    EXPECT_THAT(result.out, HasSubstr("  ошибка: программа покажет «Cannot open file"));
    EXPECT_THAT(result.out, HasSubstr("Вопросов с ошибками: 1."));
    // The caption and text move on to question 5; the picture stays question 4's.
    const TBitmap fourth = Png(out / NumberedFile(4));
    const TBitmap fifth = Png(out / NumberedFile(5));
    EXPECT_TRUE(ShowsPicture(fifth, SamplePicture(4)));
    EXPECT_NE(fifth.Pixels, fourth.Pixels);
    EXPECT_TRUE(ShowsPicture(Png(out / NumberedFile(6)), SamplePicture(6)));
    const TBitmap sheet = Png(out / "overview.png");
    EXPECT_GT(PurpleIn(sheet, 5), 0);
    EXPECT_EQ(PurpleIn(sheet, 4), 0);
}

// A key is read only when a pupil answers: the screens look right, and the set's errors are
// still said, as check says them, with check's status.
TEST(PreviewCommand, ErrorsTheScreensDoNotShowAreSaidAsCheckSaysThem) {
    TempDir dir;
    CopySample(dir);
    fs::remove(dir.Path() / "Answer/Answer 3.txt");
    dir.Write("Answer/Answer 7.txt", "K\r\n\xC0\r\n");  // a Latin K: a right tick counted wrong
    const auto result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.out, HasSubstr("  ошибка: Answer/Answer 3.txt: файла нет"));
    EXPECT_THAT(result.out, HasSubstr("  ошибка: Answer/Answer 7.txt: строка 1 «K»"));
    EXPECT_THAT(result.out, HasSubstr("Ошибок в наборе: 2. Тест проводить нельзя"));
    EXPECT_THAT(result.out, Not(HasSubstr("Ошибок нет.")));
    EXPECT_THAT(result.out, Not(HasSubstr("Вопросов с ошибками")));
    // Warnings are check's to tell; the preview names errors only.
    EXPECT_THAT(result.out, Not(HasSubstr("замечание")));
}

// A picture that cannot be written (a folder in its place; a full disk alike) is a failure of
// the command, exit status 1, said in Russian: 2 is for wrong arguments.
TEST(PreviewCommand, APictureThatCannotBeWrittenIsAFailureNotAWrongArgument) {
    TempDir dir;
    CopySample(dir);
    dir.MakeDir("preview/question-01.png.new");  // where the picture is written before its move
    const auto result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 1) << result.err;
    // (Qt may say something of its own before.)
    EXPECT_THAT(result.err, HasSubstr("geotest-cli preview: не удалось записать «" +
                                      dir.HostPathOf("preview/question-01.png") + "»: "));
}

// The preview writes only pictures it makes and its own earlier ones: never over a teacher's file
// of the same name, never through a link; nothing at all then.
TEST(PreviewCommand, NeverWritesOverSomebodysFileOrThroughALink) {
    TempDir dir;
    CopySample(dir);
    dir.Write("preview/overview.png", "a teacher's notes");
    auto result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.err,
                HasSubstr("geotest-cli preview: в папке «preview» уже есть «overview.png», и "
                          "это не прежний просмотр"));
    EXPECT_EQ(Slurp(dir.Path() / "preview/overview.png"), "a teacher's notes");
    EXPECT_FALSE(fs::exists(dir.Path() / "preview/question-01.png"));
#ifndef _WIN32
    fs::remove(dir.Path() / "preview/overview.png");
    dir.Write("elsewhere.png", "\x89PNG\r\n\x1A\n and somebody's");
    fs::create_symlink(dir.Path() / "elsewhere.png", dir.Path() / "preview/question-03.png");
    result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_THAT(result.err, HasSubstr("уже есть «question-03.png», и это не прежний просмотр"));
    EXPECT_EQ(Slurp(dir.Path() / "elsewhere.png"), "\x89PNG\r\n\x1A\n and somebody's");
    EXPECT_FALSE(fs::exists(dir.Path() / "preview/question-01.png"));
#endif
}

// Its own earlier preview is replaced, and it says so.
TEST(PreviewCommand, ReplacesItsOwnEarlierPreviewAndSaysSo) {
    TempDir dir;
    CopySample(dir);
    ASSERT_EQ(RunCli(dir.Path(), {"preview", "preview"}).status, 0);
    EXPECT_EQ(RunCli(dir.Path(), {"preview", "preview"}).status, 0);
    const auto result = RunCli(dir.Path(), {"preview", "preview"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Прежний просмотр в «preview» заменяется (16 картинок)."));
    EXPECT_EQ(Png(dir.Path() / "preview/overview.png").Width, 8 + 5 * (kScreenWidth / 3 + 8));
    for (const auto& entry : fs::directory_iterator(dir.Path() / "preview"))
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();  // no ".new" left
}

}  // namespace
}  // namespace geotest
