#include <stdexcept>
#include <utility>

#include "engine/Engine.h"

namespace geotest {

// Windows-1251 bytes; the UTF-8 text stands beside each line.
const std::array<std::string_view, 6> GradeComments = {
    "",
    // Ужас! Вам вообще знакомо слово география?
    "\xD3\xE6\xE0\xF1! \xC2\xE0\xEC \xE2\xEE\xEE\xE1\xF9\xE5 \xE7\xED\xE0\xEA\xEE\xEC\xEE "
    "\xF1\xEB\xEE\xE2\xEE \xE3\xE5\xEE\xE3\xF0\xE0\xF4\xE8\xFF?",
    // Плохо вы учили географию. Предлагаю сходить в библиотеку за учебником.
    "\xCF\xEB\xEE\xF5\xEE \xE2\xFB \xF3\xF7\xE8\xEB\xE8 \xE3\xE5\xEE\xE3\xF0\xE0\xF4\xE8\xFE. "
    "\xCF\xF0\xE5\xE4\xEB\xE0\xE3\xE0\xFE \xF1\xF5\xEE\xE4\xE8\xF2\xFC \xE2 "
    "\xE1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xF3 \xE7\xE0 \xF3\xF7\xE5\xE1\xED\xE8\xEA\xEE\xEC.",
    // Пройдите тест еще раз пять, может, повезет.
    "\xCF\xF0\xEE\xE9\xE4\xE8\xF2\xE5 \xF2\xE5\xF1\xF2 \xE5\xF9\xE5 \xF0\xE0\xE7 "
    "\xEF\xFF\xF2\xFC, \xEC\xEE\xE6\xE5\xF2, \xEF\xEE\xE2\xE5\xE7\xE5\xF2.",
    // Почти отлично. В школе вы не зря учились.
    "\xCF\xEE\xF7\xF2\xE8 \xEE\xF2\xEB\xE8\xF7\xED\xEE. \xC2 \xF8\xEA\xEE\xEB\xE5 \xE2\xFB "
    "\xED\xE5 \xE7\xF0\xFF \xF3\xF7\xE8\xEB\xE8\xF1\xFC.",
    // Поздравляем! Географию вы знаете на отлично!
    "\xCF\xEE\xE7\xE4\xF0\xE0\xE2\xEB\xFF\xE5\xEC! \xC3\xE5\xEE\xE3\xF0\xE0\xF4\xE8\xFE "
    "\xE2\xFB \xE7\xED\xE0\xE5\xF2\xE5 \xED\xE0 \xEE\xF2\xEB\xE8\xF7\xED\xEE!",
};

namespace {

// Вы проходили тест по географии по теме "Мировое хозяйство"
constexpr std::string_view kTopicLine =
    "\xC2\xFB \xEF\xF0\xEE\xF5\xEE\xE4\xE8\xEB\xE8 \xF2\xE5\xF1\xF2 \xEF\xEE "
    "\xE3\xE5\xEE\xE3\xF0\xE0\xF4\xE8\xE8 \xEF\xEE \xF2\xE5\xEC\xE5 "
    "\"\xCC\xE8\xF0\xEE\xE2\xEE\xE5 \xF5\xEE\xE7\xFF\xE9\xF1\xF2\xE2\xEE\"";
// Количество правильных ответов: 
constexpr std::string_view kCorrectPrefix =
    "\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xFB\xF5 "
    "\xEE\xF2\xE2\xE5\xF2\xEE\xE2: ";
// Количество ошибок: 
constexpr std::string_view kErrorsPrefix =
    "\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xEE\xF8\xE8\xE1\xEE\xEA: ";
// Количество набранных баллов: 
constexpr std::string_view kPointsPrefix =
    "\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xED\xE0\xE1\xF0\xE0\xED\xED\xFB\xF5 "
    "\xE1\xE0\xEB\xEB\xEE\xE2: ";
// Это соответствует оценке: 
constexpr std::string_view kGradePrefix =
    "\xDD\xF2\xEE \xF1\xEE\xEE\xF2\xE2\xE5\xF2\xF1\xF2\xE2\xF3\xE5\xF2 "
    "\xEE\xF6\xE5\xED\xEA\xE5: ";
// Вопрос: 
constexpr std::string_view kQuestionPrefix = "\xC2\xEE\xEF\xF0\xEE\xF1: ";
// " из 15"
constexpr std::string_view kQuestionTotal = " \xE8\xE7 15";

std::string Join(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

}  // namespace

void BeginTest(TTestRun& run) { run.QuestionNumber = 1; }

std::string QuestionCaption(int n) {
    return std::string(kQuestionPrefix) + std::to_string(n) + std::string(kQuestionTotal);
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
        outcome.NextQuestion = ++run.QuestionNumber;
    } else {
        outcome.Report = BuildReport(run);
    }
    return outcome;
}

int GradeFor(int correct, int errors) {
    const int points = correct - errors;
    if (errors > correct) return 1;
    const int grade = points / 6;
    return grade == 0 ? 1 : grade;
}

TResultsReport BuildReport(const TTestRun& run) {
    const int points = run.CorrectCount - run.ErrorCount;
    const int grade = GradeFor(run.CorrectCount, run.ErrorCount);
    TResultsReport report;
    report.Lines = {
        run.Surname + " " + run.FirstName + " " + run.Patronymic,
        std::string(kTopicLine),
        Join(kCorrectPrefix, run.CorrectCount),
        Join(kErrorsPrefix, run.ErrorCount),
        Join(kPointsPrefix, points),
        Join(kGradePrefix, grade),
    };
    if (grade >= 1 && grade <= 5) report.Comment = std::string(GradeComments[grade]);
    return report;
}

}  // namespace geotest
