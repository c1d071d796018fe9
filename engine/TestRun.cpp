/*
 * Drives a run from its first question to its results and builds the Windows-1251 texts shown
 * along the way. BeginTest has to come before SubmitAnswer, which loads the current question's
 * key, has the answer scored into the run's counters, and then either moves to the next question
 * or returns the report. The report is computed from those counters and the participant's names,
 * so the names must be set before the last answer is submitted.
 */
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "platform/Cp1251.h"

namespace geotest {

const std::array<std::string, 6> GradeComments = {
    "",
    Utf8ToCp1251("Ужас! Вам вообще знакомо слово география?"),
    Utf8ToCp1251("Плохо вы учили географию. Предлагаю сходить в библиотеку за учебником."),
    Utf8ToCp1251("Пройдите тест еще раз пять, может, повезет."),
    Utf8ToCp1251("Почти отлично. В школе вы не зря учились."),
    Utf8ToCp1251("Поздравляем! Географию вы знаете на отлично!"),
};

namespace {

// The report's and the counter's fixed texts, converted once.
const std::string kTopicLine =
    Utf8ToCp1251("Вы проходили тест по географии по теме \"Мировое хозяйство\"");
const std::string kCorrectPrefix = Utf8ToCp1251("Количество правильных ответов: ");
const std::string kErrorsPrefix = Utf8ToCp1251("Количество ошибок: ");
const std::string kPointsPrefix = Utf8ToCp1251("Количество набранных баллов: ");
const std::string kGradePrefix = Utf8ToCp1251("Это соответствует оценке: ");
const std::string kQuestionPrefix = Utf8ToCp1251("Вопрос: ");
const std::string kQuestionTotal = Utf8ToCp1251(" из " + std::to_string(QuestionCount));

std::string Join(const std::string& prefix, int number) {
    return prefix + std::to_string(number);
}

}  // namespace

void BeginTest(TTestRun& run) {
    // Lets SubmitAnswer accept the run: it throws while the number is still 0.
    run.QuestionNumber = 1;
}

std::string QuestionCaption(int n) {
    return kQuestionPrefix + std::to_string(n) + kQuestionTotal;
}

void SetParticipant(TTestRun& run, std::string surname, std::string firstName,
                    std::string patronymic) {
    run.Surname = std::move(surname);
    run.FirstName = std::move(firstName);
    run.Patronymic = std::move(patronymic);
}

TAnswerOutcome SubmitAnswer(TTestRun& run, const TOptionTicks& ticks) {
    if (run.QuestionNumber < 1 || run.QuestionNumber > QuestionCount) {
        throw std::logic_error("SubmitAnswer before BeginTest");
    }
    // Read first: a key that fails leaves the run untouched.
    const TAnswerKey key = LoadAnswerKey(AnswerKeyPath(run.QuestionNumber));
    ScoreAnswer(key, ticks, run);
    TAnswerOutcome outcome;
    if (run.QuestionNumber < QuestionCount) {
        // The increment comes first, so the run and the outcome hold the same new number:
        // answering question 14 stores and returns 15.
        outcome.NextQuestion = ++run.QuestionNumber;
    } else {
        outcome.Report = BuildReport(run);
    }
    return outcome;
}

TResultsReport BuildReport(const TTestRun& run) {
    // The byte counters are promoted to int before subtracting, so the result can be negative: 2
    // correct and 5 errors give -3, not a wrapped byte.
    const int points = run.CorrectCount - run.ErrorCount;
    const int grade = GradeFor(run.CorrectCount, run.ErrorCount);
    TResultsReport report;
    report.Lines = {
        run.Surname + " " + run.FirstName + " " + run.Patronymic,
        kTopicLine,
        Join(kCorrectPrefix, run.CorrectCount),
        Join(kErrorsPrefix, run.ErrorCount),
        Join(kPointsPrefix, points),
        Join(kGradePrefix, grade),
    };
    // GradeFor has no upper limit: 36 points give grade 6, which has no element in GradeComments.
    // The check keeps the index in range and leaves Comment empty for such a grade.
    if (grade >= 1 && grade <= 5) report.Comment = GradeComments[static_cast<std::size_t>(grade)];
    return report;
}

}  // namespace geotest
