/*
 * Forms the data set's relative paths from a question number and recognises its folder names,
 * without touching the disk or checking that n is within 1..QuestionCount.
 */
#include "platform/DataSetLayout.h"

#include <algorithm>

#include "platform/HostText.h"

namespace geotest {

bool IsDataSetFolder(std::string_view name) {
    // Both sides pass through FoldedName, so neither the name on disk nor the constants need a
    // particular letter case.
    const std::u32string folded = FoldedName(name);
    return std::any_of(DataSetFolderNames.begin(), DataSetFolderNames.end(),
                       [&](std::string_view folder) { return FoldedName(folder) == folded; });
}

std::string ShownDataSetPath(std::string_view formed) {
    std::string shown(formed);
    // "Answer\Answer 7.txt" comes out as "Answer/Answer 7.txt".
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

std::string QuestionTextPath(int n) {
    return std::string(QuestionFolder) + "\\Question " + std::to_string(n) + ".txt";
}

std::string PicturePath(int n) {
    // Question 1's picture has always been asked for as ".Bmp"; case-blind matching finds it.
    return std::string(PictureFolder) + "\\Pic " + std::to_string(n) + (n == 1 ? ".Bmp" : ".bmp");
}

std::string AnswerKeyPath(int n) {
    return std::string(AnswerFolder) + "\\Answer " + std::to_string(n) + ".txt";
}

}  // namespace geotest
