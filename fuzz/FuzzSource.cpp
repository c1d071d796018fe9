// The build command's source parser: never crashes, names only lines that exist, and what it
// accepts is fifteen well-formed questions that read back the same when written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "tools/SourceFile.h"

namespace {

using geotest::cli::ParseSource;
using geotest::cli::SourceError;
using geotest::cli::SourceQuestion;

// Each check goes through Require, whose abort is what the fuzzer or the replay program stops on.
// The entry point parses the input, checks the reported errors and ends there if one is more than
// a warning. Otherwise it checks the questions' fields, has Written turn them back into source
// text, parses that and compares both results with Same.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The questions written out again as a source.
std::string Written(const std::vector<SourceQuestion>& questions) {
    std::string text;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const SourceQuestion& q = questions[i];
        text += "Вопрос ";
        text += std::to_string(i + 1);
        text += "\nРисунок: ";
        text += q.Picture;
        text += "\nОтвет:";
        for (const std::string& letter : q.Letters) {
            text += ' ';
            // Letters and text lines are held in Windows-1251, so they go back to UTF-8 here; the
            // picture name is appended as it stands.
            text += geotest::Cp1251ToUtf8(letter);
        }
        text += '\n';
        for (const std::string& line : q.Text) {
            text += geotest::Cp1251ToUtf8(line);
            text += '\n';
        }
    }
    return text;
}

bool Same(const std::vector<SourceQuestion>& a, const std::vector<SourceQuestion>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Text != b[i].Text || a[i].Letters != b[i].Letters || a[i].Picture != b[i].Picture)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<SourceQuestion> questions;
    const std::vector<SourceError> errors = ParseSource(bytes, questions);
    std::size_t lines = 1;
    // An upper bound, since CR LF counts twice: "a\r\nb" gives 3 for two lines. Line number 0 is
    // let through as well.
    for (const char c : bytes) lines += c == '\n' || c == '\r';
    bool failed = false;
    for (const SourceError& e : errors) {
        Require(e.Line >= 0 && static_cast<std::size_t>(e.Line) <= lines && !e.What.empty());
        failed = failed || !e.Warning;
    }
    if (failed) return 0;
    Require(questions.size() == static_cast<std::size_t>(geotest::QuestionCount));
    for (const SourceQuestion& q : questions) {
        Require(!q.Picture.empty() && !q.Letters.empty());
        for (const std::string& letter : q.Letters) Require(geotest::OptionNamedBy(letter) != 0);
        // The explicit length 3 keeps the zero byte in the searched set; a line break left in a
        // text line would split it on the second reading.
        for (const std::string& line : q.Text)
            Require(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    }
    std::vector<SourceQuestion> again;
    // Warnings may come up again, but an error here means accepted questions could not be read
    // back.
    for (const SourceError& e : ParseSource(Written(questions), again)) Require(e.Warning);
    Require(Same(questions, again));
    return 0;
}
