/*
 * Reads the question texts and answer keys of the data set in the current folder, holds the edits
 * made to them and turns the changed parts into file bytes. Opening fills the working questions
 * and, beside them, a second array with the state as opened. Text and ticks are compared with that
 * array at each edit, so an edit taken back stops counting as a change; a picture has no such
 * baseline and counts once imported. The list of files to write is built from these flags, and
 * nothing is written to disk here.
 */
#include "editor/EditedSet.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/PictureFiles.h"
#include "platform/QuestionText.h"

namespace geotest::editor {
namespace {

// A key longer than this is no list of ten letters; it is kept as it is.
constexpr std::size_t kLongestKey = 4096;

// "\r\n" and a lone "\r" as "\n", as a pasted text may bring them.
std::string OneLineEnd(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "\r" before "\n" is dropped and the "\n" copied on the next turn, so "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

std::string OpenText(int n) {
    try {
        const TextLines lines = LoadQuestionText(QuestionTextPath(n));
        std::string text;
        // The separator goes before each line but the first: lines "a" and "b" give "a\nb", with
        // no "\n" at the end.
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
        return Cp1251ToUtf8(text);
    } catch (const Failure&) {
        return {};  // missing or unreadable: check names it
    }
}

TOptionTicks OpenTicks(int n, bool& shownByTicks) {
    TOptionTicks ticks{};
    shownByTicks = true;
    try {
        for (const std::string& line : LoadAnswerKey(AnswerKeyPath(n))) {
            // Options count from 1 and 0 means the line names none, hence the test before the
            // index is taken.
            if (const int option = OptionNamedBy(line); option > 0) ticks[option - 1] = true;
        }
    } catch (const Failure&) {
        return ticks;  // missing or unreadable: check names it, ticks write a new one
    }
    const ResolvedPath resolved = ResolveFormedPath(AnswerKeyPath(n));
    // One byte past the limit is asked for, so that a longer file shows itself by its size without
    // being read whole.
    const std::string bytes = ReadFilePrefix(resolved.HostPath, kLongestKey + 1);
    shownByTicks = KeyShownByTicks(bytes);
    return ticks;
}

// The place of question n (1..QuestionCount) in the set's arrays.
std::size_t At(int n) {
    // Tested while n is still signed: 0 would otherwise turn into a huge index.
    if (n < 1 || n > QuestionCount) throw std::out_of_range("question number");
    return static_cast<std::size_t>(n - 1);
}

}  // namespace

std::vector<Unwritable> UnwritableCharacters(std::string_view utf8) {
    std::vector<Unwritable> found;
    int line = 1, column = 0;
    ForEachUtf8(utf8, [&](char32_t ch, std::size_t) {
        ++column;
        if (ch == U'\n') {
            ++line;
            column = 0;
        } else if (!InCp1251(ch)) {
            found.push_back({ch, line, column});
        }
    });
    return found;
}

bool KeyShownByTicks(std::string_view bytes) {
    if (bytes.size() > kLongestKey || bytes.find('\x1A') != std::string_view::npos) return false;
    const TextLines lines = SplitLines(bytes);
    TOptionTicks named{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int option = OptionNamedBy(lines[i]);
        // i counts empty lines too, so it is the line's place in the file. Empty lines were passed
        // over above, so they may follow the last key line, while a letter there may not.
        if (option == 0 || i >= KeyLineCount || named[option - 1]) return false;
        named[option - 1] = true;
    }
    return true;
}

std::vector<std::string> QuestionTextLines(std::string_view utf8) {
    std::vector<std::string> lines;
    if (utf8.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find('\n', start);
        // On the last line end is npos, and substr cuts the resulting length to what is left. A
        // text ending in "\n" thus gives an empty last line: "a\n" is "a" and "".
        lines.push_back(Utf8ToCp1251(utf8.substr(start, end - start)));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

std::string QuestionTextFile(std::string_view utf8) {
    std::string bytes;
    for (const std::string& line : QuestionTextLines(utf8)) bytes += line + "\r\n";
    return bytes;
}

// The letters come out in option order whatever order the opened key had; no ticks give an empty
// file.
std::string AnswerKeyFile(const TOptionTicks& ticks) {
    std::string bytes;
    for (int k = 0; k < OptionCount; ++k) {
        if (ticks[k]) bytes += std::string(OptionLetters[k]) + "\r\n";
    }
    return bytes;
}

EditedSet EditedSet::Open() {
    EditedSet set;
    for (int n = 1; n <= QuestionCount; ++n) {
        EditedQuestion& question = set.questions_[n - 1];
        question.Text = OpenText(n);
        question.Ticks = OpenTicks(n, question.KeyShownByTicks);
        // Kept as the baseline for SetText and SetTicks, which never alter it.
        set.opened_[n - 1] = {question.Text, question.Ticks};
    }
    return set;
}

const EditedQuestion& EditedSet::Question(int n) const {
    return questions_[At(n)];
}

std::vector<Unwritable> EditedSet::SetText(int n, std::string utf8) {
    EditedQuestion& question = questions_[At(n)];
    // Line ends are made one before the comparison, else a pasted "\r\n" would count as a change.
    // The text is stored even when it holds unwritable characters; the caller learns of them from
    // the result.
    question.Text = OneLineEnd(std::move(utf8));
    question.TextChanged = question.Text != opened_[At(n)].Text;
    return UnwritableCharacters(question.Text);
}

void EditedSet::SetTicks(int n, const TOptionTicks& ticks) {
    EditedQuestion& question = questions_[At(n)];
    question.Ticks = ticks;
    question.KeyChanged = ticks != opened_[At(n)].Ticks;
}

bool EditedSet::SetPicture(int n, const std::filesystem::path& file, std::string& why) {
    const std::size_t at = At(n);
    PictureFileReader reader;
    TBitmap fitted;
    // Imported into a local bitmap first, so a failed import leaves an earlier choice in place.
    if (!reader.Import(file, fitted, why)) return false;
    questions_[at].ImportedPicture = std::move(fitted);
    return true;
}

bool EditedSet::Changed() const {
    return std::any_of(questions_.begin(), questions_.end(), [](const EditedQuestion& question) {
        return question.TextChanged || question.KeyChanged || question.ImportedPicture.Width > 0;
    });
}

std::vector<std::pair<std::string, std::string>> EditedSet::FilesToWrite() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (int n = 1; n <= QuestionCount; ++n) {
        const EditedQuestion& question = questions_[n - 1];
        if (question.TextChanged)
            files.emplace_back(QuestionTextPath(n), QuestionTextFile(question.Text));
        if (question.ImportedPicture.Width > 0)
            files.emplace_back(PicturePath(n), DataSetBitmap(question.ImportedPicture));
        if (question.KeyChanged)
            files.emplace_back(AnswerKeyPath(n), AnswerKeyFile(question.Ticks));
    }
    return files;
}

}  // namespace geotest::editor
