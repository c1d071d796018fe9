/*
 * Presents a memo's text as a list of lines without keeping a copy: reading splits the box's whole
 * text afresh, and Add and Delete split it, edit the vector and write everything back joined by
 * "\n".
 */
#include "forms/Memo.h"

#include "forms/Application.h"

#include "platform/Failure.h"
#include "platform/QuestionText.h"

namespace geotest::forms {

std::vector<std::string> TMemoLines::Get() const {
    // Not SplitLines: the box's own text has only "\n", and a last line end shows an empty line.
    const std::string text = memo_.Text();
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // For the last piece end is npos, and substr clips the huge count at the text's end.
        // "a\nb\n" gives "a", "b" and "".
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void TMemoLines::Set(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Separators go only between lines, so Get finds no extra empty line at the end.
        if (i > 0) text += '\n';
        text += lines[i];
    }
    memo_.SetText(text);
}

int TMemoLines::Count() const {
    return static_cast<int>(Get().size());
}

std::string TMemoLines::operator[](int index) const {
    return Get().at(static_cast<std::size_t>(index));
}

void TMemoLines::LoadFromFile(const std::string& formedPath) {
    // The load comes first, so when it throws, the box keeps its text.
    Set(LoadQuestionText(formedPath));
}

void TMemoLines::Delete(int index) {
    std::vector<std::string> lines = Get();
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        throw Failure("List index out of bounds (" + std::to_string(index) + ")");
    }
    lines.erase(lines.begin() + index);
    Set(lines);
}

void TMemoLines::Add(const std::string& line) {
    std::vector<std::string> lines = Get();
    lines.push_back(line);
    Set(lines);
}

void TMemo::Change() {
    if (OnChange && Application != nullptr) Application->RunHandler(OnChange);
}

}  // namespace geotest::forms
