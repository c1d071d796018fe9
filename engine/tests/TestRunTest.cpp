// Suite: the test run, grades and the results report.
#include <gtest/gtest.h>

#include <stdexcept>

#include <string>

#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::TempDir;

// Report texts are Windows-1251 and the literals here UTF-8; converting first makes them
// comparable and a failure message readable.
std::string U(const std::string& cp1251) {
    return Cp1251ToUtf8(cp1251);
}

struct GradeCase {
    int correct;
    int errors;
    int grade;
};

class GradeFor_ : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeFor_, Boundaries) {
    EXPECT_EQ(GradeFor(GetParam().correct, GetParam().errors), GetParam().grade);
}

// Points are correct less errors, and the grade goes up by one every 6 points but never falls
// below 1. So 29 correct with 4 errors is 25 points and grade 4, 11 points still give 1 and 12
// give 2, and 150 give 25 because there is no upper limit. The rows sit on both sides of the
// steps.
INSTANTIATE_TEST_SUITE_P(
    Points, GradeFor_,
    ::testing::Values(GradeCase{0, 0, 1}, GradeCase{5, 9, 1}, GradeCase{0, 150, 1},
                      GradeCase{6, 0, 1}, GradeCase{11, 0, 1}, GradeCase{12, 0, 2},
                      GradeCase{17, 0, 2}, GradeCase{18, 0, 3}, GradeCase{20, 2, 3},
                      GradeCase{23, 0, 3}, GradeCase{24, 0, 4}, GradeCase{29, 4, 4},
                      GradeCase{29, 0, 4}, GradeCase{30, 0, 5}, GradeCase{35, 0, 5},
                      GradeCase{36, 0, 6}, GradeCase{40, 2, 6}, GradeCase{42, 0, 7},
                      GradeCase{150, 0, 25}, GradeCase{12, 12, 1}),
    [](const auto& info) {
        // GoogleTest wants unique names made of letters, digits and underscores, so a pair of
        // counts may appear in just one row and neither may be negative.
        return std::to_string(info.param.correct) + "_correct_" +
               std::to_string(info.param.errors) + "_errors";
    });

TTestRun RunWith(int correct, int errors, std::string surname = "", std::string first = "",
                 std::string patronymic = "") {
    TTestRun run;
    // Comes before the counters are set, so that starting the test cannot undo them.
    BeginTest(run);
    // The counters are one byte wide: a count above 255 would wrap round here. The largest used in
    // this suite is 150.
    run.CorrectCount = static_cast<std::uint8_t>(correct);
    run.ErrorCount = static_cast<std::uint8_t>(errors);
    SetParticipant(run, Utf8ToCp1251(surname), Utf8ToCp1251(first), Utf8ToCp1251(patronymic));
    return run;
}

// 20 correct less 2 errors is 18 points, the lowest score that earns grade 3.
TEST(BuildReport, LinesAndComment) {
    const TResultsReport report = BuildReport(RunWith(20, 2, "Иванов", "Иван", "Иванович"));
    EXPECT_EQ(U(report.Lines[0]), "Иванов Иван Иванович");
    EXPECT_EQ(U(report.Lines[1]), "Вы проходили тест по географии по теме \"Мировое хозяйство\"");
    EXPECT_EQ(U(report.Lines[2]), "Количество правильных ответов: 20");
    EXPECT_EQ(U(report.Lines[3]), "Количество ошибок: 2");
    EXPECT_EQ(U(report.Lines[4]), "Количество набранных баллов: 18");
    EXPECT_EQ(U(report.Lines[5]), "Это соответствует оценке: 3");
    ASSERT_TRUE(report.Comment.has_value());
    EXPECT_EQ(U(*report.Comment), "Пройдите тест еще раз пять, может, повезет.");
}

struct CommentCase {
    int correct;
    int errors;
    // Text rather than a number, because it is joined to the caption and compared as the pupil
    // reads it, minus sign included.
    const char* points;
    const char* grade;
    const char* comment;  // nullptr: none
};

class ReportComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(ReportComment, GoesWithTheGrade) {
    const TResultsReport report = BuildReport(RunWith(GetParam().correct, GetParam().errors));
    EXPECT_EQ(U(report.Lines[4]), std::string("Количество набранных баллов: ") + GetParam().points);
    EXPECT_EQ(U(report.Lines[5]), std::string("Это соответствует оценке: ") + GetParam().grade);
    // A null comment must be sorted out before the comparison, which would otherwise read through
    // the null pointer.
    if (GetParam().comment == nullptr) {
        EXPECT_FALSE(report.Comment.has_value());
    } else {
        // ASSERT rather than EXPECT: it leaves the test here, before an empty optional is
        // dereferenced on the next step.
        ASSERT_TRUE(report.Comment.has_value());
        EXPECT_EQ(U(*report.Comment), GetParam().comment);
    }
}

// Grades 1 to 5 have a comment and the rows with grades 6 and 25 have none. The 5 and 9 row shows
// that points are printed below zero, as -4, while the grade stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Grades, ReportComment,
    ::testing::Values(CommentCase{0, 0, "0", "1", "Ужас! Вам вообще знакомо слово география?"},
                      CommentCase{5, 9, "-4", "1", "Ужас! Вам вообще знакомо слово география?"},
                      CommentCase{
                          12, 0, "12", "2",
                          "Плохо вы учили географию. Предлагаю сходить в библиотеку за учебником."},
                      CommentCase{29, 4, "25", "4", "Почти отлично. В школе вы не зря учились."},
                      CommentCase{35, 0, "35", "5", "Поздравляем! Географию вы знаете на отлично!"},
                      CommentCase{40, 2, "38", "6", nullptr},
                      CommentCase{150, 0, "150", "25", nullptr}));

// The two separators between the three names stay even when the names are empty.
TEST(BuildReport, EmptyNamesGiveTwoSpaces) {
    EXPECT_EQ(BuildReport(RunWith(0, 0)).Lines[0], "  ");
}

TEST(BuildReport, NamesAreKeptAsTyped) {
    const TResultsReport report = BuildReport(RunWith(0, 0, " Римский-Корсаков ", "", "Ё"));
    // Nothing is trimmed: the surname's own trailing space and the separators on both sides of the
    // empty first name make three spaces before "Ё".
    EXPECT_EQ(U(report.Lines[0]), " Римский-Корсаков   Ё");
}

// "из 15" is the caption's own text, as the pupil reads it: a literal on purpose.
TEST(QuestionCaption, CountsOutOfFifteen) {
    EXPECT_EQ(U(QuestionCaption(1)), "Вопрос: 1 из 15");
    EXPECT_EQ(U(QuestionCaption(15)), "Вопрос: 15 из 15");
}

TEST(BeginTest, MakesQuestionOneCurrent) {
    TTestRun run;
    // Number 0 marks a run that has not begun; SubmitAnswer refuses it.
    EXPECT_EQ(run.QuestionNumber, 0);
    BeginTest(run);
    EXPECT_EQ(run.QuestionNumber, 1);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(run.ErrorCount, 0);
}

// Keys "А" and "В" for every question.
void WriteKeys(const TempDir& dir) {
    // Key files are numbered from 1, like the questions.
    for (int n = 1; n <= QuestionCount; ++n) {
        dir.Write("Answer/Answer " + std::to_string(n) + ".txt", "\xC0\r\n\xC2\r\n");
    }
}

TOptionTicks Ticks(std::initializer_list<int> options) {
    TOptionTicks ticks{};
    // Options are given from 1 and stored from 0, so {1, 3, 4} ticks А, В and Г. A 0 would write
    // before the start of the array.
    for (const int k : options) ticks[k - 1] = true;
    return ticks;
}

TEST(SubmitAnswer, BeforeBeginTestIsRefusedAndChangesNothing) {
    TTestRun run;
    EXPECT_THROW(SubmitAnswer(run, Ticks({1})), std::logic_error);
    EXPECT_EQ(run.QuestionNumber, 0);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(run.ErrorCount, 0);
}

// Compares field by field. A field added to TTestRun must be added here too, or the tests that
// expect an unchanged run will not notice it changing.
bool SameRun(const TTestRun& a, const TTestRun& b) {
    return a.QuestionNumber == b.QuestionNumber && a.CorrectCount == b.CorrectCount &&
           a.ErrorCount == b.ErrorCount && a.Surname == b.Surname && a.FirstName == b.FirstName &&
           a.Patronymic == b.Patronymic;
}

TEST(SubmitAnswer, WholeRunEndsWithTheReport) {
    TempDir dir;
    WriteKeys(dir);
    TTestRun run;
    BeginTest(run);
    SetParticipant(run, Utf8ToCp1251("Петров"), Utf8ToCp1251("Пётр"), "");
    // Stops one question short, because the last answer has a different outcome: a report instead
    // of a next question.
    for (int n = 1; n < QuestionCount; ++n) {
        const TAnswerOutcome outcome = SubmitAnswer(run, Ticks({1, 3, 4}));  // А, В right; Г wrong
        ASSERT_FALSE(outcome.Finished());
        EXPECT_EQ(outcome.NextQuestion, n + 1);
        EXPECT_EQ(run.QuestionNumber, n + 1);
    }
    EXPECT_EQ(U(QuestionCaption(run.QuestionNumber)), "Вопрос: 15 из 15");
    const TAnswerOutcome last = SubmitAnswer(run, Ticks({1, 3, 4}));
    ASSERT_TRUE(last.Finished());
    // The number stays on the last question after the run is finished; it does not move on to 16.
    EXPECT_EQ(run.QuestionNumber, 15);
    // Each of the 15 answers adds 2 correct and 1 error, which makes 30 and 15, so 15 points and
    // grade 2.
    EXPECT_EQ(run.CorrectCount, 30);
    EXPECT_EQ(run.ErrorCount, 15);
    // The trailing space is the separator before the empty patronymic.
    EXPECT_EQ(U(last.Report->Lines[0]), "Петров Пётр ");
    EXPECT_EQ(U(last.Report->Lines[4]), "Количество набранных баллов: 15");
    EXPECT_EQ(U(last.Report->Lines[5]), "Это соответствует оценке: 2");
}

TEST(SubmitAnswer, FifteenEmptyAnswersGiveGradeOne) {
    TempDir dir;
    WriteKeys(dir);
    TTestRun run;
    BeginTest(run);
    TAnswerOutcome outcome;
    // Each pass overwrites the outcome, so the checks below see the one from question 15. Missed
    // options are not errors, so both counters stay at 0.
    for (int n = 1; n <= QuestionCount; ++n) outcome = SubmitAnswer(run, TOptionTicks{});
    ASSERT_TRUE(outcome.Finished());
    EXPECT_EQ(U(outcome.Report->Lines[2]), "Количество правильных ответов: 0");
    EXPECT_EQ(U(outcome.Report->Lines[5]), "Это соответствует оценке: 1");
    EXPECT_EQ(U(*outcome.Report->Comment), "Ужас! Вам вообще знакомо слово география?");
}

TEST(SubmitAnswer, AMissingKeyLeavesTheRunAsItWasUntilTheFileIsThere) {
    TempDir dir;
    WriteKeys(dir);
    // Only the last key is removed, so the first 14 answers are judged normally and there are
    // counts that a failed step could spoil.
    std::filesystem::remove(dir.Path() / "Answer/Answer 15.txt");
    TTestRun run;
    BeginTest(run);
    SetParticipant(run, "a", "b", "c");
    for (int n = 1; n < QuestionCount; ++n) SubmitAnswer(run, Ticks({1}));
    const TTestRun before = run;
    // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
    try {
        SubmitAnswer(run, Ticks({1, 2}));
        FAIL() << "the answer to question 15 was judged without its key";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "File not found");
    }
    EXPECT_TRUE(SameRun(run, before));

    // The new key names only Б. Submitting the same ticks again on the same run now makes Б right
    // and А wrong: 14 earlier correct answers plus 1 is 15, with 1 error. The failed attempt left
    // no trace in the counts.
    dir.Write("Answer/Answer 15.txt", "\xC1\n");
    const TAnswerOutcome outcome = SubmitAnswer(run, Ticks({1, 2}));
    ASSERT_TRUE(outcome.Finished());
    EXPECT_EQ(run.CorrectCount, 15);
    EXPECT_EQ(run.ErrorCount, 1);
}

// Without any key file even the first answer throws, and the run stays on question 1.
TEST(SubmitAnswer, AMissingAnswerFolderFailsEveryStep) {
    TempDir dir;
    TTestRun run;
    BeginTest(run);
    const TTestRun before = run;
    EXPECT_THROW(SubmitAnswer(run, Ticks({1})), Failure);
    EXPECT_TRUE(SameRun(run, before));
}

}  // namespace
}  // namespace geotest
