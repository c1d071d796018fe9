// Suite: loading question texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/Failure.h"
#include "platform/QuestionText.h"
#include "testing/HostFileProbes.h"
#include "testing/HostTexts.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;
using testing::QuestionTextFailure;
using testing::TempDir;

// Checks how question text is cut into lines and how loading one fails. SplitLines gets its
// strings straight from a table, while the LoadQuestionText tests write a file into a temporary
// folder and load it by a relative name with a backslash, so the folder object must exist before
// the load. Failures are compared as whole message texts.
struct SplitCase {
    const char* name;
    std::string text;
    TextLines lines;
};

class SplitLines_ : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines_, EachLineEndEndsALine) {
    EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
}

// A line end closes a line without opening another: A CR LF B CR LF gives two lines, and empty
// text gives none. CR LF counts as one end, but LF CR as two, which leaves an empty line between A
// and B.
INSTANTIATE_TEST_SUITE_P(Text, SplitLines_,
                         ::testing::Values(SplitCase{"empty", "", {}},
                                           SplitCase{"one_line", "A", {"A"}},
                                           SplitCase{"crlf", "A\r\nB\r\n", {"A", "B"}},
                                           SplitCase{"lone_lf", "A\nB", {"A", "B"}},
                                           SplitCase{"lone_cr", "A\rB\r", {"A", "B"}},
                                           SplitCase{"lf_cr_is_two_ends", "A\n\rB", {"A", "", "B"}},
                                           SplitCase{"empty_lines", "\r\n\r\nA", {"", "", "A"}},
                                           SplitCase{"ctrl_z_is_text",
                                                     "A\x1A"
                                                     "B",
                                                     {"A\x1A"
                                                      "B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadQuestionText, StopsAtTheFirstZeroByte) {
    TempDir dir;
    // The explicit length carries the zero and the bytes after it into the file; a plain literal
    // would end at the zero.
    dir.Write("Question/Question 1.txt", std::string("\xC2\xEE\xEF\xF0\xEE\xF1\r\nA\0B\r\nC", 13));
    EXPECT_EQ(LoadQuestionText("Question\\Question 1.txt"),
              (TextLines{"\xC2\xEE\xEF\xF0\xEE\xF1", "A"}));
}

TEST(LoadQuestionText, EmptyFileGivesAnEmptyBox) {
    TempDir dir;
    // The letter case differs from the name loaded below, so this passes only if the lookup
    // ignores case.
    dir.Write("question/QUESTION 2.TXT", "");
    EXPECT_TRUE(LoadQuestionText("Question\\Question 2.txt").empty());
}

TEST(LoadQuestionText, CannotOpenMessages) {
    TempDir dir;
    const std::string base =
        "Cannot open file \"" + dir.HostPathOf("Question/Question 1.txt") + "\". ";
    EXPECT_EQ(QuestionTextFailure("Question\\Question 1.txt"), base + testing::NoSuchFolderText());
    // A folder now stands where the file should be, so the name exists but opening it fails with a
    // different reason.
    dir.MakeDir("Question/Question 1.txt");
    EXPECT_EQ(QuestionTextFailure("Question\\Question 1.txt"), base + testing::DeniedText());
}

TEST(LoadQuestionText, CapacityIsTheLimit) {
    TempDir dir;
    dir.Write("Question/Question 1.txt", std::string(MemoCapacity, 'x'));
    EXPECT_EQ(LoadQuestionText("Question\\Question 1.txt").at(0).size(), MemoCapacity);
    // One byte over is refused outright, not cut to fit.
    dir.Write("Question/Question 2.txt", std::string(MemoCapacity + 1, 'x'));
    EXPECT_EQ(QuestionTextFailure("Question\\Question 2.txt"), "Text exceeds memo capacity");
    // Past the capacity, a zero byte comes too late.
    dir.Write("Question/Question 3.txt", std::string(MemoCapacity + 1, 'x') + std::string(1, '\0'));
    EXPECT_EQ(QuestionTextFailure("Question\\Question 3.txt"), "Text exceeds memo capacity");
}

}  // namespace
}  // namespace geotest
