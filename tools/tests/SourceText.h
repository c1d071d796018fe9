#pragma once
// Sources of a whole test for geotest-cli build, made in tests.

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest::testing {

// The line of question n's "Вопрос n" in Source(): a comment, then five lines a question.
inline int QuestionLine(int n) {
    return 2 + 5 * (n - 1);
}

// Question n's picture in Source(): "p3.bmp".
inline std::string PictureOf(int n) {
    return "p" + std::to_string(n) + ".bmp";
}

// Every question's picture, each of its own colour, written beside the source.
inline void WritePictures(const TempDir& dir) {
    for (int n = 1; n <= QuestionCount; ++n) {
        dir.Write(PictureOf(n),
                  SolidBitmap(320, 240, 0x102030u * static_cast<std::uint32_t>(n) & 0xFFFFFFu));
    }
}

// QuestionCount questions, each right with А and В, picture PictureOf(n).
inline std::string Source(int questions = QuestionCount) {
    std::string text = "# тест\n";
    for (int n = 1; n <= questions; ++n) {
        text += "Вопрос " + std::to_string(n) + "\nРисунок: " + PictureOf(n) + "\nОтвет: А, В\n" +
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
