#include <string>

#include "engine/Engine.h"
#include "platform/TextFile.h"

namespace geotest {

std::string QuestionTextPath(int n) {
    return "Question\\Question " + std::to_string(n) + ".txt";
}

std::string PicturePath(int n) {
    // Question 1's picture has always been asked for as ".Bmp"; case-blind matching finds it.
    return "Pic\\Pic " + std::to_string(n) + (n == 1 ? ".Bmp" : ".bmp");
}

std::string AnswerKeyPath(int n) {
    return "Answer\\Answer " + std::to_string(n) + ".txt";
}

TAnswerKey ReadAnswerKey(TextFile& file) {
    TAnswerKey key;
    for (std::string& line : key) line = file.ReadLine();
    return key;
}

TAnswerKey LoadAnswerKey(std::string_view path) {
    TextFile file = TextFile::Open(path);
    return ReadAnswerKey(file);
}

}  // namespace geotest
