#pragma once
// Subcommands of geotest-cli. Each takes the arguments after its name and returns the
// process's exit status.

#include <chrono>
#include <string>
#include <vector>

#include "check/Check.h"

namespace geotest::cli {

using Args = std::vector<std::string>;

int RunCommand(const Args& args);
int PictureCommand(const Args& args);
int TextCommand(const Args& args);
int CheckCommand(const Args& args);
int BuildCommand(const Args& args);
int PreviewCommand(const Args& args);

// The time a step took, as build adds it to its progress line: « за 12,3 с», or nothing for a
// second or less (tenths cut, not rounded).
std::string TimeTaken(std::chrono::milliseconds taken);

// The usage text of the whole tool.
const char* Usage();

// A check finding in a teacher's words, as check prints it; folder is the data set's folder as
// the teacher named it.
std::string CheckWording(const check::Finding& finding, const std::string& folder);

// A check finding as the line check prints for it: its level, its file, its wording.
std::string CheckLine(const check::Finding& finding, const std::string& folder);

// The data set check's errors (not its warnings) for the data set in the current folder, one
// line each as check prints them, indented by two spaces; folder is the data set's folder as
// the teacher named it. Returns how many there are.
int PrintDataSetErrors(const std::string& folder);

}  // namespace geotest::cli
