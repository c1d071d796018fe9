#pragma once
// What the host-file tests ask of an opened file and of a question text load.

#include <string>
#include <string_view>

#include "platform/Failure.h"
#include "platform/HostFile.h"
#include "platform/QuestionText.h"

namespace geotest::testing {

// Up to 64 bytes of an opened file.
inline std::string ReadAll(ReadOnlyFile& file) {
    std::string out(64, '\0');
    int err = 0;
    const auto n = file.Read(out.data(), out.size(), err);
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

// The message a question text's load fails with, or "loaded".
inline std::string QuestionTextFailure(std::string_view formed) {
    try {
        LoadQuestionText(formed);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "loaded";
}

}  // namespace geotest::testing
