#pragma once
// The edited test as the one-file source `geotest-cli build` makes a set from (tools/SourceFile.h),
// so a teacher can keep or share it as text, and what that source would not give back as it is.

#include <string>
#include <vector>

#include "editor/EditedSet.h"

namespace geotest::editor {

struct SourceProblem {
    int Question = 0;  // 0: the source as a whole
    std::string What;  // UTF-8, Russian
};

// The source (UTF-8, LF line ends), each question's picture named "pictures/N.bmp". problems:
// each question the source would not give back as it is, found by reading the source back as
// build reads it: a text line build takes for a comment or a question's header, blank lines at
// a text's start or end (build drops them), a character Windows-1251 has no byte for, a key of
// no ticks, a key file that says more than its ticks.
std::string SourceTextOf(const EditedSet& set, std::vector<SourceProblem>& problems);

}  // namespace geotest::editor
