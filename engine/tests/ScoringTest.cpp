// Suite: judging one answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "testing/NamedCase.h"

namespace geotest {
namespace {

using testing::PrintTo;

// A key from UTF-8 lines, stored as Windows-1251 like a key file.
TAnswerKey Key(const std::vector<std::string>& lines) {
    // Lines the list does not reach keep their default, so the empty_key row judges against a key
    // with nothing filled in.
    TAnswerKey key;
    for (std::size_t i = 0; i < lines.size(); ++i) key[i] = Utf8ToCp1251(lines[i]);
    return key;
}

// Ticks from a UTF-8 list of option letters such as "АВ".
TOptionTicks Ticks(const std::string& letters) {
    TOptionTicks ticks{};
    const std::string bytes = Utf8ToCp1251(letters);
    // One byte is one letter in Windows-1251, so bytes can be compared directly: "АВ" sets
    // ticks[0] and ticks[2]. A letter that names no option is dropped without a failure, so a typo
    // in a row ticks nothing.
    for (const char c : bytes) {
        for (int k = 0; k < OptionCount; ++k) {
            if (OptionLetters[k][0] == c) ticks[k] = true;
        }
    }
    return ticks;
}

// Й is skipped, so К is the tenth option, at index 9.
TEST(OptionLetters, AreTheTenLettersWithoutShortI) {
    std::string all;
    for (const auto letter : OptionLetters) {
        EXPECT_EQ(letter.size(), 1u);
        all += letter;
    }
    EXPECT_EQ(Cp1251ToUtf8(all), "АБВГДЕЖЗИК");
}

struct ScoreCase {
    const char* name;
    std::vector<std::string> key;
    std::string ticks;
    // What the one answer adds to each counter, not the final total.
    int correct;
    int errors;
};

class ScoreAnswer_ : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreAnswer_, AddsToTheCounters) {
    TTestRun run;
    run.CorrectCount = 7;  // counters are added to, never reset
    run.ErrorCount = 3;
    ScoreAnswer(Key(GetParam().key), Ticks(GetParam().ticks), run);
    EXPECT_EQ(run.CorrectCount, 7 + GetParam().correct);
    EXPECT_EQ(run.ErrorCount, 3 + GetParam().errors);
}

// Correct answers count per key line and errors per ticked option. In wrong_tick_counts_once А
// matches two key lines and gives 2, while Е matches none and gives 1. A key line must equal the
// letter byte for byte, so "Б " and a Latin A match nothing.
INSTANTIATE_TEST_SUITE_P(
    Rule, ScoreAnswer_,
    ::testing::Values(
        ScoreCase{"all_correct", {"А", "В"}, "АВ", 2, 0},
        ScoreCase{"one_right_one_wrong", {"А", "В"}, "АГ", 1, 1},
        ScoreCase{"missed_option_costs_nothing", {"А", "В"}, "А", 1, 0},
        ScoreCase{"duplicate_key_line_counts_twice", {"А", "А"}, "А", 2, 0},
        ScoreCase{"empty_key", {}, "БДК", 0, 3},
        ScoreCase{"short_i_names_no_option", {"Й"}, "АИК", 0, 3},
        ScoreCase{"nothing_ticked", {"А", "Б"}, "", 0, 0},
        ScoreCase{
            "all_ten", {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К"}, "АБВГДЕЖЗИК", 10, 0},
        ScoreCase{"lower_case_and_spaces_name_nothing", {"а", "Б ", " В", "ГД"}, "АБВГД", 0, 5},
        ScoreCase{"latin_lookalike", {"A"}, "А", 0, 1},
        ScoreCase{"wrong_tick_counts_once", {"А", "", "А"}, "АЕ", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
