#pragma once
// The test engine: answer keys, the judging of one answer and the state of one run from
// question 1 to the results report. The data set's folders and file names are
// platform/DataSetLayout.h's.
//
// It shows nothing and calls no screen: the screens call it and show what it returns. It reads
// only answer keys (question texts and pictures are loaded by the screens), writes nothing, and
// keeps all text as Windows-1251 bytes. Failures are geotest::Failure exceptions carrying the
// message the error report shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DataSetLayout.h"

namespace geotest {

class TextFile;

// ---- Answer keys (DataSet.cpp); the data set's layout is platform/DataSetLayout.h --------------

// The first KeyLineCount lines of a key file, each whole and unchanged; entry i (1-based in the
// data set's terms) is element i - 1. Lines past the end of the file are empty.
using TAnswerKey = std::array<std::string, KeyLineCount>;

// Reads a key's lines from an open key file; the file stays open at the line after them.
TAnswerKey ReadAnswerKey(TextFile& file);

// Reads a key file; throws Failure with the runtime library's message when it cannot be opened
// or read ("File not found", "Invalid filename", ...).
TAnswerKey LoadAnswerKey(std::string_view path);

// ---- Answer scoring (Scoring.cpp) -------------------------------------------------------------

// А Б В Г Д Е Ж З И К in Windows-1251, one byte each; Й is skipped. Option k is element k - 1,
// and so is CheckBoxk of the question screen.
inline constexpr std::array<std::string_view, OptionCount> OptionLetters = {
    "\xC0", "\xC1", "\xC2", "\xC3", "\xC4", "\xC5", "\xC6", "\xC7", "\xC8", "\xCA"};

// Option k ticked is element k - 1.
using TOptionTicks = std::array<bool, OptionCount>;

// The option a key line names: k (1..OptionCount) when the whole line is option k's letter,
// byte for byte; 0 for any other line (empty, lower case, with spaces, Й, other text).
int OptionNamedBy(std::string_view line);

struct TTestRun;

// Adds to run's counters: +1 correct for every key line naming a ticked option, +1 error for
// every ticked option no key line names. Lines that name no option play no part.
void ScoreAnswer(const TAnswerKey& key, const TOptionTicks& ticks, TTestRun& run);

// 1 when errors exceed correct answers, else points / 6 with 0 raised to 1 (may exceed 5).
int GradeFor(int correct, int errors);

// ---- Test run and results (TestRun.cpp) -------------------------------------------------------

struct TTestRun {
    std::uint8_t QuestionNumber = 0;  // 0 until BeginTest, then 1..QuestionCount
    // At most 150 each: per question a key's ten lines count a correct answer once each, and
    // ten ticks an error once each.
    std::uint8_t CorrectCount = 0;
    std::uint8_t ErrorCount = 0;
    std::string Surname;
    std::string FirstName;
    std::string Patronymic;
};
static_assert(QuestionCount * KeyLineCount <= 255 && QuestionCount * OptionCount <= 255,
              "a run's counters are bytes");

inline constexpr int ReportLineCount = 6;

struct TResultsReport {
    std::array<std::string, ReportLineCount> Lines;
    std::optional<std::string> Comment;  // only for grades 1 to 5
};

// The result of one answer step: the next question's number, or the report when the run is over.
struct TAnswerOutcome {
    std::uint8_t NextQuestion = 0;         // set when not finished
    std::optional<TResultsReport> Report;  // set when finished
    bool Finished() const { return Report.has_value(); }
};

// Comments for grades 1..5; element 0 is unused.
extern const std::array<std::string, 6> GradeComments;

void BeginTest(TTestRun& run);
std::string QuestionCaption(int n);  // "Вопрос: n из 15"
void SetParticipant(TTestRun& run, std::string surname, std::string firstName,
                    std::string patronymic);

// Judges the answer to the current question against its key file. On a failure to read the key
// the run is left exactly as it was and the Failure propagates.
TAnswerOutcome SubmitAnswer(TTestRun& run, const TOptionTicks& ticks);

TResultsReport BuildReport(const TTestRun& run);

}  // namespace geotest
