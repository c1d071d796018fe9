#pragma once
// A data set of QuestionCount questions for the screen tests: question n's text names n, its
// picture (400 x 300, 8 bits, so the area shows only part of it) is filled with a colour that tells
// n and has a white top-left pixel, and its key is А and В.

#include <string>

#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "testing/TempDir.h"

namespace geotest::testing {

inline std::uint32_t PictureColour(int n) {
    return 0xFF000000u | static_cast<std::uint32_t>(0x100000 * n + 0x000100 * n + 7);
}

inline std::string Picture(int n) {
    BitmapPlan plan;
    plan.Width = 400;
    plan.Height = 300;
    plan.BitsPerPixel = 8;
    plan.Palette.assign(256, 0x000000);
    plan.Palette[1] = PictureColour(n) & 0xFFFFFF;
    plan.Palette[2] = 0xFFFFFF;
    plan.Values.assign(400 * 300, 1);
    plan.Values[0] = 2;
    return EncodeBitmap(plan);
}

// What the question box shows for question n, in UTF-8.
inline std::string QuestionShown(int n) {
    return "Вопрос номер " + std::to_string(n) + "\nА) да\nБ) нет";
}

inline std::string QuestionBytes(int n) {
    return Utf8ToCp1251("Вопрос номер " + std::to_string(n) + "\r\nА) да\r\nБ) нет");
}

inline const char* kKeyBytes = "\xC0\r\n\xC2\r\n";

inline void WriteQuestion(const TempDir& dir, int n) {
    dir.Write("Question/Question " + std::to_string(n) + ".txt", QuestionBytes(n));
}
inline void WritePicture(const TempDir& dir, int n) {
    dir.Write("Pic/Pic " + std::to_string(n) + ".bmp", Picture(n));
}
inline void WriteKey(const TempDir& dir, int n) {
    dir.Write("Answer/Answer " + std::to_string(n) + ".txt", kKeyBytes);
}

inline void WriteDataSet(const TempDir& dir) {
    for (int n = 1; n <= QuestionCount; ++n) {
        WriteQuestion(dir, n);
        WritePicture(dir, n);
        WriteKey(dir, n);
    }
}

}  // namespace geotest::testing
