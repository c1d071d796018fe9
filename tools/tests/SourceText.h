#pragma once
// Sources of a whole test for geotest-cli build, made in tests.

#include <string>

namespace geotest::testing {

// The line of question n's "Вопрос n" in Source(): a comment, then five lines a question.
inline int QuestionLine(int n) {
    return 2 + 5 * (n - 1);
}

// Fifteen questions, each right with А and В, picture p.bmp.
inline std::string Source(int questions = 15) {
    std::string text = "# тест\n";
    for (int n = 1; n <= questions; ++n) {
        text += "Вопрос " + std::to_string(n) + "\nРисунок: p.bmp\nОтвет: А, В\n" +
                std::to_string(n) + ". Какие страны?\n\n";
    }
    return text;
}

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace geotest::testing
