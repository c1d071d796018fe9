/*
 * Fills an answer key by taking one line from a text file for each element, in order, after
 * opening it by path.
 */
#include <string>

#include "engine/Engine.h"
#include "platform/TextFile.h"

namespace geotest {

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
