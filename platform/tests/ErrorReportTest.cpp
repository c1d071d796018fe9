// Suite: the error report's full-stop rule.
#include <gtest/gtest.h>

#include "platform/ErrorReport.h"
#include "testing/NamedCase.h"

namespace geotest {
namespace {

using testing::PrintTo;

// Pins down when ErrorReportText ends a message with a full stop. Each row of the table goes
// through the single parameterized test, which compares the returned text with the expected one.
// The rows expect a stop only after a last byte that sorts above '.'.
struct Case {
    const char* name;
    std::string message;
    std::string shown;
};

class ErrorReportText_ : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorReportText_, FullStopRule) {
    EXPECT_EQ(ErrorReportText(GetParam().message), GetParam().shown);
}

// The last byte decides: '/' is 0x2F, just above '.' at 0x2E, and gains a stop, while ',' at 0x2C
// does not. The Cyrillic row ends in 0xE0, which is above '.' only when compared as an unsigned
// byte.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorReportText_,
    ::testing::Values(Case{"letter", "File not found", "File not found."},
                      Case{"digit", "I/O error 5", "I/O error 5."},
                      Case{"cyrillic", "\xCE\xF8\xE8\xE1\xEA\xE0", "\xCE\xF8\xE8\xE1\xEA\xE0."},
                      Case{"full_stop", "Cannot open file \"x\". y.", "Cannot open file \"x\". y."},
                      Case{"exclamation", "Done!", "Done!"},
                      Case{"parenthesis", "Failed (code 3)", "Failed (code 3)"},
                      Case{"slash_sorts_after_dot", "a/", "a/."},
                      Case{"comma_sorts_before_dot", "a,", "a,"},
                      Case{"line_break", "System Error.  Code: 8.\nOut of memory",
                           "System Error.  Code: 8.\nOut of memory."},
                      Case{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
