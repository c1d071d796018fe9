/*
 * Matches key lines to option letters, counts one answer's hits and errors into the run, and turns
 * the totals into a grade.
 */
#include "engine/Engine.h"

namespace geotest {

int OptionNamedBy(std::string_view line) {
    for (int k = 1; k <= OptionCount; ++k) {
        if (line == OptionLetters[static_cast<std::size_t>(k - 1)]) return k;
    }
    return 0;
}

void ScoreAnswer(const TAnswerKey& key, const TOptionTicks& ticks, TTestRun& run) {
    std::array<bool, OptionCount> present{};
    for (const std::string& line : key) {
        const int k = OptionNamedBy(line);
        if (k == 0) continue;
        if (ticks[static_cast<std::size_t>(k - 1)]) ++run.CorrectCount;
        // Marked even when unticked, and for the whole key first, since the next loop counts
        // errors against the complete set.
        present[static_cast<std::size_t>(k - 1)] = true;
    }
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        if (ticks[k] && !present[k]) ++run.ErrorCount;
    }
}

int GradeFor(int correct, int errors) {
    const int points = correct - errors;
    if (errors > correct) return 1;
    // Integer division drops the remainder: 17 points give 2, while 0 to 5 points give 0, raised
    // to 1 below.
    const int grade = points / 6;
    return grade == 0 ? 1 : grade;
}

}  // namespace geotest
