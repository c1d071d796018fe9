#include "engine/Engine.h"

namespace geotest {

void ScoreAnswer(const TAnswerKey& key, const TOptionTicks& ticks, TTestRun& run) {
    std::array<bool, OptionCount> present{};
    for (const std::string& line : key) {
        for (int k = 0; k < OptionCount; ++k) {
            if (line != OptionLetters[k]) continue;
            if (ticks[k]) ++run.CorrectCount;
            present[k] = true;
        }
    }
    for (int k = 0; k < OptionCount; ++k) {
        if (ticks[k] && !present[k]) ++run.ErrorCount;
    }
}

}  // namespace geotest
