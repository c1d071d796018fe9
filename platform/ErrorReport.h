#pragma once
// The text of the error report, shared by the window program and the command-line tool:
// a full stop is appended when the message's last byte sorts after "." as an unsigned byte
// (digits, letters, Cyrillic); ".", "!" and ")" get nothing, and an empty message stays empty.

#include <string>

namespace geotest {

std::string ErrorReportText(std::string message);

}  // namespace geotest
