// Suite: data set paths and answer key loading.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;

using testing::TempDir;

// Pins the exact spelling of the relative paths, including the capital B in the extension of
// picture 1, which pictures 2 and 12 do not have.
TEST(Paths, AreFormedWithBackslashesAndNoLeadingZeros) {
    EXPECT_EQ(AnswerKeyPath(3), "Answer\\Answer 3.txt");
    EXPECT_EQ(QuestionTextPath(15), "Question\\Question 15.txt");
    EXPECT_EQ(PicturePath(1), "Pic\\Pic 1.Bmp");
    EXPECT_EQ(PicturePath(2), "Pic\\Pic 2.bmp");
    EXPECT_EQ(PicturePath(12), "Pic\\Pic 12.bmp");
}

TEST(LoadAnswerKey, ReadsTenLinesWithEmptyEntriesPastTheEnd) {
    TempDir dir;
    // Two lines with CRLF endings: the comparisons below hold only if both the CR and the LF are
    // removed.
    dir.Write("Answer/Answer 1.txt", "\xC0\r\n\xC2\r\n");
    const TAnswerKey key = LoadAnswerKey(AnswerKeyPath(1));
    EXPECT_EQ(key[0], "\xC0");
    EXPECT_EQ(key[1], "\xC2");
    // Index i is zero-based, so the message adds 1 to give the entry number used in the data set.
    for (int i = 2; i < KeyLineCount; ++i) EXPECT_EQ(key[i], "") << "entry " << i + 1;
}

TEST(LoadAnswerKey, NeverReadsPastTheTenthLine) {
    TempDir dir;
    std::string bytes;
    // Twelve numbered lines, two more than a key holds, so an entry's text shows which line it
    // came from.
    for (int i = 1; i <= 12; ++i) bytes += std::to_string(i) + "\n";
    dir.Write("Answer/Answer 1.txt", bytes);
    const TAnswerKey key = LoadAnswerKey(AnswerKeyPath(1));
    EXPECT_EQ(key[0], "1");
    EXPECT_EQ(key[9], "10");
}

TEST(LoadAnswerKey, KeepsLinesUnchanged) {
    TempDir dir;
    // Neither line names an option, because of the trailing space and the lower case. Loading must
    // still keep both as they are and leave the matching to OptionNamedBy.
    dir.Write("Answer/Answer 1.txt", "\xC0 \n\xE0\n");  // "А " and "а"
    const TAnswerKey key = LoadAnswerKey(AnswerKeyPath(1));
    EXPECT_EQ(key[0], "\xC0 ");
    EXPECT_EQ(key[1], "\xE0");
}

TEST(LoadAnswerKey, FindsTheFileInAnotherLetterCase) {
    TempDir dir;
    dir.Write("answer/ANSWER 3.TXT", "\xC4\n");
    EXPECT_EQ(LoadAnswerKey(AnswerKeyPath(3))[0], "\xC4");
}

// One way for loading to fail: make prepares the folder so that opening the key of question 3
// fails, and message is the exact text expected from the Failure.
struct KeyFailure {
    const char* name;
    void (*make)(const TempDir&);
    const char* message;
};

class LoadAnswerKeyFailure : public ::testing::TestWithParam<KeyFailure> {};

TEST_P(LoadAnswerKeyFailure, CarriesTheRuntimeMessage) {
    TempDir dir;
    GetParam().make(dir);
    try {
        LoadAnswerKey(AnswerKeyPath(3));
        // Without this, a key that loaded would end the test with nothing checked.
        FAIL() << "the key loaded";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), GetParam().message);
    }
}

// The rows, with those only POSIX can make.
std::vector<KeyFailure> Rows() {
    std::vector<KeyFailure> rows = {

        KeyFailure{"missing_file", [](const TempDir& d) { d.MakeDir("Answer"); }, "File not found"},
        KeyFailure{"missing_answer_folder", [](const TempDir&) {}, "Invalid filename"},
        KeyFailure{"folder_named_like_the_key",
                   [](const TempDir& d) { d.MakeDir("Answer/Answer 3.txt"); },
                   "File access denied"},
    };
#ifndef _WIN32
    // Added outside the initializer list because MakeFifo needs a named pipe in the file system,
    // so this row exists only in builds for other platforms than Windows.
    rows.push_back(KeyFailure{"fifo_named_like_the_key",
                              [](const TempDir& d) { d.MakeFifo("Answer/Answer 3.txt"); },
                              "File access denied"});
#endif
    return rows;
}

// Uses each row's name as the test name suffix, so names must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, LoadAnswerKeyFailure, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
