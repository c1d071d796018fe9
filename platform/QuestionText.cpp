/*
 * Gathers a question text in memory and cuts it into lines. Both path loaders open the file, turn
 * a failed open into a Failure, and hand it to the ReadOnlyFile overload, which passes the
 * collected bytes to SplitLines.
 */
#include "platform/QuestionText.h"

#include <algorithm>
#include <cstring>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"

namespace geotest {

// Empty lines between line ends are kept: "a\r\n\r\nb" gives "a", "" and "b".
TextLines SplitLines(std::string_view text) {
    TextLines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        if (end == text.size()) break;
        // The bound is tested first, so a CR as the last byte reads nothing past the view.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

TextLines LoadQuestionText(ReadOnlyFile& file) {
    std::string text;
    // A question text is short: a chunk the file's size and one byte more ends it in one read and
    // sees its end in the next, without clearing 64 KB for each.
    std::vector<char> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(64 * 1024, file.Size() + 1)));
    for (;;) {
        int err = 0;
        const std::ptrdiff_t n = file.Read(chunk.data(), chunk.size(), err);
        if (n < 0) throw Failure("Stream read error");
        if (n == 0) break;
        char* end = chunk.data() + n;
        char* zero = std::find(chunk.data(), end, '\0');
        text.append(chunk.data(), zero);
        // Bytes after the zero don't count here, and exactly MemoCapacity bytes still pass.
        if (text.size() > MemoCapacity) throw Failure("Text exceeds memo capacity");
        if (zero != end) break;
    }
    // Splitting waits for the whole text, so a CR LF pair cut by a chunk boundary still ends one
    // line.
    return SplitLines(text);
}

TextLines LoadQuestionText(std::string_view formedPath) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenFormed(formedPath, error)) throw Failure(CannotOpenMessage(error));
    return LoadQuestionText(file);
}

TextLines LoadQuestionTextHost(const std::string& hostPath) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(hostPath, error)) throw Failure(CannotOpenMessage(error));
    return LoadQuestionText(file);
}

}  // namespace geotest
