/*
 * Holds a question set in memory while it is edited, and works out which files an edit has to
 * write. Opening turns each question's stored text, key and picture into UTF-8 text, ticks and a
 * shared bitmap, and keeps the opened text and ticks as a baseline. The setters compare new text
 * and ticks with that baseline, while an imported picture counts as a change by being there.
 * FilesToWrite then returns paths and bytes for the changed parts alone and writes nothing itself,
 * so an untouched file keeps its bytes.
 */
#include "editor/EditedSet.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/PictureFiles.h"
#include "platform/QuestionText.h"
#include "platform/TextFile.h"

namespace geotest::editor {
namespace {

// A key longer than this is no list of ten letters; it is kept as it is. Check reads one byte
// more of a key's start, to tell.
constexpr std::size_t kLongestKey = check::KeyStartSize - 1;

// "\r\n" and a lone "\r" as "\n", as a pasted text may bring them.
std::string OneLineEnd(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The "\r" of a "\r\n" is dropped and its "\n" is added on the next round: "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

// What the question box shows of a text's lines, as UTF-8; none (missing or unreadable): empty,
// check names it.
std::string TextOf(const std::optional<TextLines>& lines) {
    if (!lines) return {};
    std::string text;
    for (std::size_t i = 0; i < lines->size(); ++i) text += (i ? "\n" : "") + (*lines)[i];
    return Cp1251ToUtf8(text);
}

// The ticks a key names, and whether its first bytes say exactly that; none (missing or
// unreadable): no ticks, shown by them (check names it, ticks write a new one).
TOptionTicks TicksOf(const std::optional<TAnswerKey>& key, std::string_view keyStart,
                     bool& shownByTicks) {
    TOptionTicks ticks{};
    // Set before the early return, so that a question without a key also has a defined answer.
    shownByTicks = true;
    if (!key) return ticks;
    for (const std::string& line : *key) {
        // Options are numbered from 1, and a line naming none gives 0. A letter named twice just
        // sets the same tick again; KeyShownByTicks is what tells such a key apart.
        if (const int option = OptionNamedBy(line); option > 0) ticks[option - 1] = true;
    }
    shownByTicks = KeyShownByTicks(keyStart);
    return ticks;
}

// Question n's text, picture and key read as check reads them, without check's findings.
check::QuestionReading ReadQuestion(int n) {
    check::QuestionReading read;
    // Text, picture and key each have their own try, so one unreadable file does not cost the
    // question its other parts.
    try {
        read.Text = LoadQuestionText(QuestionTextPath(n));
    } catch (const Failure&) {
        // missing or unreadable: none, as check reads it
    }
    try {
        read.Picture = LoadBitmapFile(PicturePath(n), PictureAreaWidth, PictureAreaHeight);
    } catch (const Failure&) {
        // the same
    }
    try {
        TextFile file = TextFile::Open(AnswerKeyPath(n));
        read.Key = ReadAnswerKey(file);
        read.KeyStart = ReadFilePrefix(file.File(), check::KeyStartSize);
    } catch (const Failure&) {
        // the same
    }
    return read;
}

// The place of question n (1..QuestionCount) in the set's arrays.
std::size_t At(int n) {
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
    // The caller passes at most kLongestKey + 1 bytes of the key, so a start of that full size
    // already proves the key too long.
    if (bytes.size() > kLongestKey || bytes.find('\x1A') != std::string_view::npos) return false;
    const TextLines lines = SplitLines(bytes);
    TOptionTicks named{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line is skipped but still counts in i, so a letter pushed below the first
        // KeyLineCount lines makes the key not shown by ticks.
        if (lines[i].empty()) continue;
        const int option = OptionNamedBy(lines[i]);
        // The test for 0 must come first, since it keeps option - 1 from indexing before the
        // array. A repeated letter is refused because ticks cannot express it.
        if (option == 0 || i >= KeyLineCount || named[option - 1]) return false;
        named[option - 1] = true;
    }
    return true;
}

std::vector<std::string> QuestionTextLines(std::string_view utf8) {
    std::vector<std::string> lines;
    // Empty text is no lines at all, while "a\n" is two, "a" and an empty one.
    if (utf8.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized count to what is left.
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

std::string AnswerKeyFile(const TOptionTicks& ticks) {
    std::string bytes;
    for (int k = 0; k < OptionCount; ++k) {
        // Letters come out in option order, whatever order the old key had; no ticks give an empty
        // file.
        if (ticks[k]) bytes += std::string(OptionLetters[k]) + "\r\n";
    }
    return bytes;
}

EditedSet EditedSet::Open() {
    check::SetReading reading;
    for (int n = 1; n <= QuestionCount; ++n)
        reading[static_cast<std::size_t>(n - 1)] = ReadQuestion(n);
    return Open(std::move(reading));
}

EditedSet EditedSet::Open(check::SetReading reading) {
    EditedSet set;
    for (std::size_t i = 0; i < QuestionCount; ++i) {
        EditedQuestion& question = set.questions_[i];
        question.Text = TextOf(reading[i].Text);
        question.Ticks = TicksOf(reading[i].Key, reading[i].KeyStart, question.KeyShownByTicks);
        if (reading[i].Picture)
            question.OpenedPicture =
                std::make_shared<const TBitmap>(std::move(*reading[i].Picture));
        // Taken after conversion, so later comparisons are between values in the same form.
        set.opened_[i] = {question.Text, question.Ticks};
    }
    return set;
}

const EditedQuestion& EditedSet::Question(int n) const {
    return questions_[At(n)];
}

std::vector<Unwritable> EditedSet::SetText(int n, std::string utf8) {
    EditedQuestion& question = questions_[At(n)];
    // Line ends are unified before comparing, otherwise pasting the same text with "\r\n" would
    // count as a change.
    question.Text = OneLineEnd(std::move(utf8));
    // Typing the opened text back clears the flag. Unwritable characters do not stop the text
    // being stored; they are only returned to the caller.
    question.TextChanged = question.Text != opened_[At(n)].Text;
    return UnwritableCharacters(question.Text);
}

void EditedSet::SetTicks(int n, const TOptionTicks& ticks) {
    EditedQuestion& question = questions_[At(n)];
    question.Ticks = ticks;
    // A key that ticks do not fully show is left alone until the ticks differ from those it opened
    // with.
    question.KeyChanged = ticks != opened_[At(n)].Ticks;
}

bool EditedSet::SetPicture(int n, const std::filesystem::path& file, std::string& why,
                           const Fitted& fitted) {
    const std::size_t at = At(n);
    TBitmap picture;
    if (!reader_->Import(file, picture, why)) return false;
    try {
        auto shared = std::make_shared<const TBitmap>(std::move(picture));
        if (fitted) fitted(shared);
        // The bytes are made before either member is assigned, so running out of memory here
        // leaves an earlier import whole, with its picture and file still matching.
        std::string bytes = DataSetBitmap(*shared);
        questions_[at].ImportedFile = std::move(bytes);
        questions_[at].ImportedPicture = std::move(shared);
        return true;
    } catch (const std::bad_alloc&) {
        why = "не хватает памяти, чтобы прочитать рисунок";
        return false;
    }
}

bool EditedSet::Changed() const {
    return std::any_of(questions_.begin(), questions_.end(), [](const EditedQuestion& question) {
        return question.TextChanged || question.KeyChanged || question.ImportedPicture != nullptr;
    });
}

std::vector<std::pair<std::string, std::string>> EditedSet::FilesToWrite() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (int n = 1; n <= QuestionCount; ++n) {
        const EditedQuestion& question = questions_[n - 1];
        if (question.TextChanged)
            files.emplace_back(QuestionTextPath(n), QuestionTextFile(question.Text));
        if (question.ImportedPicture != nullptr)
            files.emplace_back(PicturePath(n), question.ImportedFile);
        if (question.KeyChanged)
            files.emplace_back(AnswerKeyPath(n), AnswerKeyFile(question.Ticks));
    }
    return files;
}

}  // namespace geotest::editor
