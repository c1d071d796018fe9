// Suite: a new test where a folder holds none: the sample found where the packages install it
// beside the program, and a set's questions copied in as edits, nothing written.
#include "editor/NewSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/TempDir.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;
using testing::TempDir;

struct SampleCase {
    std::string name;
    std::string Program;  // the program's file, from the install's top
    std::string Sample;   // a folder holding the three folders; "" for none
    std::string Found;    // where the sample is found; "" for nowhere
};

class InstalledSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(InstalledSampleTest, IsFoundWhereThePackagesPutIt) {
    const SampleCase& c = GetParam();
    TempDir dir;
    dir.MakeDir(fs::path(c.Program).parent_path().string());
    if (!c.Sample.empty()) {
        for (const std::string_view name : DataSetFolderNames)
            dir.MakeDir(c.Sample + "/" + std::string(name));
    }
    const std::optional<fs::path> found = InstalledSample(dir.Path() / c.Program);
    if (c.Found.empty()) {
        EXPECT_FALSE(found.has_value()) << *found;
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(fs::equivalent(*found, dir.Path() / c.Found)) << *found;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, InstalledSampleTest,
    ::testing::Values(SampleCase{"linux_package", "usr/bin/geotest-editor",
                                 "usr/share/geotest/sample", "usr/share/geotest/sample"},
                      SampleCase{"windows_installer", "geotest/geotest-editor.exe",
                                 "geotest/sample", "geotest/sample"},
                      SampleCase{"none", "usr/bin/geotest-editor", "", ""},
                      // Not a folder above or elsewhere: only the two places the packages use.
                      SampleCase{"elsewhere", "usr/bin/geotest-editor", "usr/sample", ""}),
    [](const auto& info) { return info.param.name; });

TEST(HoldsSet, AnyOfTheThreeFoldersInAnyCase) {
    TempDir dir;
    EXPECT_FALSE(HoldsSet(dir.Path()));
    dir.Write("Question", "a file so named: a swap would replace it");
    EXPECT_TRUE(HoldsSet(dir.Path()));
    TempDir other;
    other.MakeDir("PIC");
    EXPECT_TRUE(HoldsSet(other.Path()));
    EXPECT_FALSE(HoldsSet(other.Path() / "missing"));
}

// The sample's questions become edits of an empty set: texts, keys and pictures; the current
// folder is where it was, and nothing is written in it.
TEST(CopySetInto, TakesEachQuestionAsAnEdit) {
    TempDir dir;
    EditedSet set = EditedSet::Open();
    std::string why;
    ASSERT_TRUE(CopySetInto(set, testing::kSample, why)) << why;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.Path()));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    const EditedSet sample = [] {
        TempDir copy;
        testing::CopySample(copy);
        return EditedSet::Open();
    }();
    for (int n = 1; n <= QuestionCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(set.Question(n).Text, sample.Question(n).Text);
        EXPECT_TRUE(set.Question(n).TextChanged);
        EXPECT_EQ(set.Question(n).Ticks, sample.Question(n).Ticks);
        ASSERT_NE(set.Question(n).ImportedPicture, nullptr) << n;
        EXPECT_EQ(set.Question(n).ImportedPicture->Width, PictureAreaWidth);
    }
    EXPECT_EQ(set.FilesToWrite().size(), 3u * QuestionCount);
}

// A folder without a set, or one with a picture that cannot be used, copies nothing and says why.
TEST(CopySetInto, ASetThatCannotBeReadWholeChangesNothing) {
    TempDir dir;
    testing::CopySample(dir);
    fs::create_directory(dir.Path() / "bad");
    EditedSet set = EditedSet::Open();
    std::string why;
    EXPECT_FALSE(CopySetInto(set, dir.Path() / "bad", why));
    EXPECT_NE(why.find("нет теста"), std::string::npos) << why;
    EXPECT_FALSE(set.Changed());

    fs::copy(dir.Path() / "Question", dir.Path() / "bad/Question", fs::copy_options::recursive);
    fs::copy(dir.Path() / "Answer", dir.Path() / "bad/Answer", fs::copy_options::recursive);
    fs::copy(dir.Path() / "Pic", dir.Path() / "bad/Pic", fs::copy_options::recursive);
    dir.Write("bad/Pic/Pic 7.bmp", "not a picture");
    why.clear();
    EXPECT_FALSE(CopySetInto(set, dir.Path() / "bad", why));
    EXPECT_EQ(why.rfind("рисунок к вопросу 7: ", 0), 0u) << why;
    EXPECT_FALSE(set.Changed());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.Path()));
}

}  // namespace
}  // namespace geotest::editor
