// The question text loader against a plain model: text up to the first zero byte, split at
// CR LF, LF and CR.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/MemFile.h"
#include "platform/Failure.h"
#include "platform/QuestionText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    geotest::TextLines expected;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            expected.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) expected.push_back(line);

    geotest::fuzz::MemFile file(data, size);
    if (geotest::LoadQuestionTextHost(file.Path()) != expected) std::abort();
    return 0;
}
