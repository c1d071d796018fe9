// Suite: the edited test as the one-file source build reads: the sample read back by build's own
// parser whole, and each thing the source cannot give back named with its question.
#include "editor/SourceText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/QuestionText.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/TempDir.h"
#include "tools/SourceFile.h"

namespace geotest::editor {
namespace {

using ::testing::IsEmpty;
using testing::PrintTo;
using testing::TempDir;

// The source made from the opened set is parsed and then compared with the sample's own files, not
// with the set, so a loss while opening the set would show here as well as a loss while writing
// the source.
TEST(SourceText, TheSampleIsReadBackByBuildAsItIs) {
    TempDir dir;
    testing::CopySample(dir);
    const EditedSet set = EditedSet::Open();
    std::vector<SourceProblem> problems;
    const std::string source = SourceTextOf(set, problems);
    EXPECT_THAT(problems, IsEmpty());
    std::vector<cli::SourceQuestion> parsed;
    // Parse errors are added as failures without stopping, so one run lists them all.
    for (const cli::SourceError& error : cli::ParseSource(source, parsed))
        ADD_FAILURE() << "line " << error.Line << ": " << error.What;
    // An assertion, because the loop below indexes parsed by question number.
    ASSERT_EQ(parsed.size(), static_cast<std::size_t>(QuestionCount));
    for (int n = 1; n <= QuestionCount; ++n) {
        const auto& question = parsed[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(question.Text, LoadQuestionText(QuestionTextPath(n))) << n;
        TAnswerKey key = LoadAnswerKey(AnswerKeyPath(n));
        std::vector<std::string> letters;
        for (const std::string& line : key)
            if (!line.empty()) letters.push_back(line);
        // The order of lines in a key file does not matter here: a key of C, then A, is expected
        // from the source as A, C.
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(question.Letters, letters) << n;
        EXPECT_EQ(question.Picture, "pictures/" + std::to_string(n) + ".bmp");
    }
}

// One thing in question 4 the source cannot give back as it is.
struct ProblemCase {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    std::string text;     // question 4's text
    bool ticked = true;   // question 4 has a tick
    // Empty leaves the sample's key in place.
    std::string keyFile;  // question 4's key file, when not the sample's
};

class SourceProblems : public ::testing::TestWithParam<ProblemCase> {};

// The key file is replaced before the set is opened, while the text and ticks are changed in the
// opened set. Each problem must name question 4, so the sample's other questions have to stay free
// of problems.
TEST_P(SourceProblems, AreNamedWithTheirQuestion) {
    TempDir dir;
    testing::CopySample(dir);
    if (!GetParam().keyFile.empty()) dir.Write("Answer/Answer 4.txt", GetParam().keyFile);
    EditedSet set = EditedSet::Open();
    set.SetText(4, GetParam().text);
    if (!GetParam().ticked) set.SetTicks(4, TOptionTicks{});
    std::vector<SourceProblem> problems;
    SourceTextOf(set, problems);
    ASSERT_FALSE(problems.empty());
    for (const SourceProblem& problem : problems) EXPECT_EQ(problem.Question, 4) << problem.What;
}

// In the last case the key's second line is the byte C0, the Cyrillic А of Windows-1251, which
// looks like the Latin A above it but is a different character.
INSTANTIATE_TEST_SUITE_P(
    SourceText, SourceProblems,
    ::testing::Values(ProblemCase{"a_line_like_a_comment", "Вопрос?\n# не комментарий\nА) Да", true,
                                  ""},
                      ProblemCase{"a_line_like_a_header", "Текст\nвопрос 5\nА) Да", true, ""},
                      ProblemCase{"a_blank_line_first", "\nТекст", true, ""},
                      ProblemCase{"a_blank_line_last", "Текст\n", true, ""},
                      ProblemCase{"a_character_without_a_byte", "Текст 😀", true, ""},
                      ProblemCase{"no_tick", "Текст", false, ""},
                      ProblemCase{"a_key_saying_more", "Текст", true, "A\r\n\xC0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Blank lines are a problem at the ends of a text, as the cases above show, but not inside it; nor
// are spaces at the start or end of a line.
TEST(SourceText, ATextWithBlankLinesInsideIsReadBack) {
    TempDir dir;
    testing::CopySample(dir);
    EditedSet set = EditedSet::Open();
    set.SetText(4, "Текст\n\n\nА) Да  \n  Б) Нет");
    std::vector<SourceProblem> problems;
    SourceTextOf(set, problems);
    EXPECT_THAT(problems, IsEmpty());
}

}  // namespace
}  // namespace geotest::editor
