// Suite: «Сохранить как текст…»: the source and its pictures written beside each other, which
// build turns back into the same set; a folder already holding them, and a set the source would
// not give back, refused with nothing written.
#include "editor/SaveSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/TempDir.h"
#include "tools/Cli.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;
using testing::TempDir;

// What the pupil's program shows of a set: its texts, keys and pictures.
struct Shown {
    EditedSet Set;
    std::vector<TBitmap> Pictures;
};
Shown ShownIn(const fs::path& folder) {
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    Shown shown{EditedSet::Open(), {}};
    for (int n = 1; n <= QuestionCount; ++n) {
        TBitmap picture;
        std::string why;
        EXPECT_TRUE(
            ReadPictureFile(FsPath(ResolveFormedPath(PicturePath(n)).HostPath), picture, why))
            << n << ": " << why;
        shown.Pictures.push_back(picture);
    }
    fs::current_path(back);
    return shown;
}

// The sample with question 2's picture larger than the pupil's area and question 5 edited, saved
// as text; build makes the same set of it: the same texts and keys, and each picture what the
// pupil sees of it.
TEST(SaveSource, BuildTurnsItBackIntoTheSameSet) {
    TempDir dir;
    testing::CopySample(dir);
    TBitmap large{400, 300, std::vector<std::uint32_t>(400 * 300, 0xFF102030u)};
    large.Pixels[0] = 0xFFFF0000u;                // the top-left corner, which the pupil sees
    large.Pixels[350 + 280 * 400] = 0xFF00FF00u;  // outside the area: the pupil never sees it
    fs::remove(dir.Path() / "Pic/Pic 2.bmp");
    dir.Write("Pic/Pic 2.bmp", DataSetBitmap(large));
    // Exactly the area's size, in a form build does not write (8 bits, top-down): kept as it is.
    BitmapPlan fitting;
    fitting.Width = PictureAreaWidth;
    fitting.Height = PictureAreaHeight;
    fitting.BitsPerPixel = 8;
    fitting.TopDown = true;
    fitting.Palette = {0x000000, 0x20A040};
    fitting.Values.assign(static_cast<std::size_t>(fitting.Width) * fitting.Height, 1);
    fs::remove(dir.Path() / "Pic/Pic 3.bmp");
    dir.Write("Pic/Pic 3.bmp", EncodeBitmap(fitting));
    EditedSet set = EditedSet::Open();
    set.SetText(5, "Новый вопрос\n\nА) да\nБ) нет");
    TOptionTicks ticks{};
    ticks[1] = true;
    set.SetTicks(5, ticks);
    dir.MakeDir("текст");
    std::vector<SourceProblem> problems;
    std::string why;
    ASSERT_EQ(SaveSourceTo(dir.Path() / FsPath("текст"), set, problems, why), SourceOutcome::Saved)
        << why;
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / FsPath("текст/тест.txt")));
    EXPECT_EQ(Slurp(dir.Path() / FsPath("текст/pictures/3.bmp")),
              Slurp(dir.Path() / "Pic/Pic 3.bmp"))
        << "a picture that fits is copied as it is";

    const fs::path built = dir.Path() / "built";
    ASSERT_EQ(
        cli::BuildCommand({HostPathOf(dir.Path() / FsPath("текст/тест.txt")), HostPathOf(built)}),
        0);
    const Shown mine = ShownIn(dir.Path()), theirs = ShownIn(built);
    for (int n = 1; n <= QuestionCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(theirs.Set.Question(n).Text, set.Question(n).Text);
        EXPECT_EQ(theirs.Set.Question(n).Ticks, set.Question(n).Ticks);
        if (n == 2) continue;
        EXPECT_TRUE(theirs.Pictures[n - 1].Pixels == mine.Pictures[n - 1].Pixels);
    }
    const TBitmap& part = theirs.Pictures[1];
    EXPECT_EQ(part.Width, PictureAreaWidth);
    EXPECT_EQ(part.Height, PictureAreaHeight);
    EXPECT_EQ(part.Pixels[0], 0xFFFF0000u);
    EXPECT_EQ(part.Pixels[1], 0xFF102030u) << "not shrunk: the pupil's part, pixel for pixel";
}

// A picture taken for a question goes into the pictures folder as the set's bitmap of it, the
// file a save would write.
TEST(SaveSource, APictureTakenIsWrittenAsTheSetsBitmap) {
    TempDir dir;
    testing::CopySample(dir);
    dir.Write("photo.png",
              EncodePng(TBitmap{64, 48, std::vector<std::uint32_t>(64 * 48, 0xFF3060C0u)}));
    EditedSet set = EditedSet::Open();
    std::string why;
    ASSERT_TRUE(set.SetPicture(7, dir.Path() / "photo.png", why)) << why;
    dir.MakeDir("text");
    std::vector<SourceProblem> problems;
    ASSERT_EQ(SaveSourceTo(dir.Path() / "text", set, problems, why), SourceOutcome::Saved) << why;
    const std::string saved = Slurp(dir.Path() / "text/pictures/7.bmp");
    EXPECT_FALSE(saved.empty());
    ASSERT_NE(set.Question(7).ImportedPicture, nullptr);
    EXPECT_EQ(saved, DataSetBitmap(*set.Question(7).ImportedPicture));
}

TEST(SaveSource, AFolderHoldingTheSourceOrPicturesIsRefusedAndKept) {
    TempDir dir;
    testing::CopySample(dir);
    const EditedSet set = EditedSet::Open();
    for (const char* taken : {"тест.txt", "pictures/mine.bmp"}) {
        SCOPED_TRACE(taken);
        const fs::path out = dir.Path() / "out";
        fs::remove_all(out);
        dir.Write(std::string("out/") + taken, "teacher's");
        std::vector<SourceProblem> problems;
        std::string why;
        EXPECT_EQ(SaveSourceTo(out, set, problems, why), SourceOutcome::Taken);
        EXPECT_NE(why.find("pictures"), std::string::npos) << why;
        EXPECT_EQ(Slurp(out / FsPath(taken)), "teacher's");
        int entries = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            entries += entry.is_regular_file();
        EXPECT_EQ(entries, 1) << "nothing added";
    }
}

// A question the source would not give back, or a picture that cannot be read: said with its
// question, nothing written.
TEST(SaveSource, ASetTheSourceWouldNotGiveBackIsRefused) {
    TempDir dir;
    testing::CopySample(dir);
    dir.Write("Pic/Pic 9.bmp", "not a picture");
    EditedSet set = EditedSet::Open();
    set.SetText(4, "Вопрос 4\nтекст");
    dir.MakeDir("out");
    std::vector<SourceProblem> problems;
    std::string why;
    EXPECT_EQ(SaveSourceTo(dir.Path() / "out", set, problems, why), SourceOutcome::Problems);
    std::set<int> where;
    for (const SourceProblem& problem : problems) {
        where.insert(problem.Question);
        if (problem.Question == 9) {
            EXPECT_GT(problem.What.size(), std::string("рисунок не прочитан: ").size())
                << "with the reason: " << problem.What;
        }
    }
    EXPECT_EQ(where, (std::set<int>{4, 9}));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "out"));
}

}  // namespace
}  // namespace geotest::editor
