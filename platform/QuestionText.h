#pragma once
// Question texts as the question box takes them: the whole file up to its first zero byte,
// split into lines at CR LF, a lone LF or a lone CR. The text stays Windows-1251.
//
// Failures: a file that cannot be opened gives "Cannot open file "<path>". <host text>"; a text
// longer than MemoCapacity gives "Text exceeds memo capacity" and is never read past that.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataSetLayout.h"  // MemoCapacity

namespace geotest {

class ReadOnlyFile;
using TextLines = std::vector<std::string>;

// Splits text into lines; a line end at the very end adds no empty line.
TextLines SplitLines(std::string_view text);

// Loads a question text from a formed path ("Question\Question 1.txt").
TextLines LoadQuestionText(std::string_view formedPath);
// The same for a host path.
TextLines LoadQuestionTextHost(const std::string& hostPath);
// The same for a file already open, read from where it stands.
TextLines LoadQuestionText(ReadOnlyFile& file);

}  // namespace geotest
