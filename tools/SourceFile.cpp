#include "tools/SourceFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "check/Check.h"
#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"

namespace geotest::cli {
namespace {

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// The Latin letters drawn like Russian ones (a typing slip on a Latin keyboard layout), and the
// Russian letter each is taken for.
constexpr std::u32string_view kLatinLookAlikes = U"aeopcyxkmhtbAEOPCYXKMHTB";
constexpr std::u32string_view kRussianOfLookAlikes = U"аеорсухкмнтвАЕОРСУХКМНТВ";

// Whether a keyword (folded) is name, written either as it is or with Latin letters drawn like
// its Russian ones; those letters, ", " between them, in latin.
bool IsKeyword(const std::string& word, std::string_view name, std::string& latin) {
    latin.clear();
    if (FoldedName(word) == FoldedName(name)) return true;
    std::string russian;
    std::vector<std::string> letters;
    ForEachUtf8(word, [&](char32_t cp, std::size_t) {
        const std::size_t at = kLatinLookAlikes.find(cp);
        russian += EncodeUtf8(at == std::u32string_view::npos ? cp : kRussianOfLookAlikes[at]);
        const std::string letter = EncodeUtf8(cp);
        if (at != std::u32string_view::npos &&
            std::find(letters.begin(), letters.end(), letter) == letters.end())
            letters.push_back(letter);
    });
    if (letters.empty() || FoldedName(russian) != FoldedName(name)) return false;
    for (const std::string& letter : letters) latin += (latin.empty() ? "" : ", ") + letter;
    return true;
}

// The keyword a line starts with (blanks before it skipped), as written, and the rest.
std::string FirstWordAsWritten(const std::string& line, std::string& rest) {
    const std::string trimmed = Trim(line);
    const std::size_t end = trimmed.find_first_of(" \t:.0123456789");
    rest = end == std::string::npos ? std::string() : trimmed.substr(end);
    return trimmed.substr(0, end);
}

struct Header {
    int Number = 0;      // 0: the line is no header
    bool Clean = false;  // "Вопрос N" and nothing else after the number but "." or ":"
    std::string Latin;   // Latin letters in the word "Вопрос", typed for Russian ones
};

// "Вопрос N" in any case, indented, with blanks or a tab, "№" or a full stop.
Header QuestionHeader(const std::string& line) {
    std::string rest, latin;
    if (!IsKeyword(FirstWordAsWritten(line, rest), "вопрос", latin)) return {};
    rest = Trim(rest);
    if (rest.starts_with("№")) rest = Trim(std::string_view(rest).substr(std::string("№").size()));
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty()) return {};
    const std::string tail =
        digits == std::string::npos ? std::string() : Trim(rest.substr(digits));
    const bool clean = (tail.empty() || tail == "." || tail == ":") && number.size() <= 3;
    return {number.size() <= 3 ? std::stoi(number) : 1000, clean, latin};
}

// The value after "Name:" (any letter case) when the line is that field; latin as IsKeyword.
bool Field(const std::string& line, std::string_view name, std::string& value, std::string& latin) {
    std::string rest;
    if (!IsKeyword(FirstWordAsWritten(line, rest), name, latin)) return false;
    rest = Trim(rest);
    if (!rest.starts_with(":")) return false;
    value = Trim(std::string_view(rest).substr(1));
    return true;
}
bool Field(const std::string& line, std::string_view name, std::string& value) {
    std::string latin;
    return Field(line, name, value, latin);
}

// The error for a keyword typed with Latin letters: «Вопрoс 6» — в слове латинская буква o.
std::string LatinInKeyword(const std::string& line, const std::string& latin) {
    return "«" + Trim(line) + "» — в слове латинск" +
           (latin.find(',') == std::string::npos ? "ая буква " : "ие буквы ") + latin +
           " (напишите русскими)";
}

// A no-break space (U+00A0, which editors put after "Вопрос" or a colon unseen) taken as a
// space, for telling headers and fields.
std::string NoBreakSpacesAsSpaces(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool noBreak = line.compare(i, 2, "\xC2\xA0") == 0;
        out += noBreak ? ' ' : line[i];
        i += noBreak;
    }
    return out;
}

// One error for a whole source that is not UTF-8, or none when it is (or is UTF-8 but for a few
// damaged lines, which are then named one by one).
std::optional<SourceError> NotUtf8(std::string_view bytes) {
    const SavedAs saved = GuessSavedAs(bytes);
    if (saved == SavedAs::Utf16)
        return SourceError{0,
                           "файл сохранён в UTF-16 («Юникод» Блокнота): сохраните его в "
                           "кодировке UTF-8 (Блокнот: «Сохранить как», «Кодировка: UTF-8»)"};
    if (IsValidUtf8(bytes) || saved == SavedAs::DamagedUtf8) return std::nullopt;
    if (saved == SavedAs::Koi8r || saved == SavedAs::Cp866) {
        const bool koi8r = saved == SavedAs::Koi8r;
        return SourceError{0, std::string("файл не в UTF-8, а, похоже, в ") +
                                  (koi8r ? "KOI8-R" : "CP866 (кодировка DOS)") +
                                  ": сохраните его в кодировке UTF-8 (или iconv -f " +
                                  (koi8r ? "koi8-r" : "cp866") + " -t utf-8)"};
    }
    return SourceError{0,
                       "файл не в UTF-8, а, похоже, в Windows-1251 (ANSI) или другой "
                       "однобайтовой кодировке: сохраните его в кодировке UTF-8 (Блокнот: "
                       "«Сохранить как», «Кодировка: UTF-8»; или iconv -f cp1251 -t utf-8)"};
}

// One error for a word processor's document given as the source, or none for text.
std::optional<SourceError> NotPlainText(std::string_view bytes) {
    const char* what = nullptr;
    if (bytes.starts_with("PK\x03\x04")) {
        what = bytes.find("word/document.xml") != std::string_view::npos ? "документ Word (.docx)"
               : bytes.find("content.xml") != std::string_view::npos
                   ? "документ LibreOffice или OpenOffice (.odt)"
                   : "архив ZIP";
    } else if (bytes.starts_with("{\\rtf")) {
        what = "документ RTF (.rtf)";
    } else if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        what = "документ Word 97–2003 (.doc)";
    }
    if (what == nullptr) return std::nullopt;
    return SourceError{0, std::string("это ") + what +
                              ", а не простой текст: сохраните его как текст в кодировке UTF-8 "
                              "(Word: «Файл» → «Сохранить как», тип «Обычный текст», кодировка "
                              "«Юникод (UTF-8)»; LibreOffice: «Файл» → «Сохранить как», тип "
                              "«Текст (.txt)», кодировка «Юникод (UTF-8)»)"};
}

std::string CodePoint(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

// The line in Windows-1251, or an error naming the first character it cannot hold.
bool ToCp1251(const std::string& line, std::string& out, std::string& why) {
    out.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(line, pos, cp);
        const std::string one = line.substr(pos, len);
        if (len == 0 || !InCp1251(cp)) {
            why = "знак «" + one + "» (" + CodePoint(cp) +
                  ") нельзя записать в Windows-1251: замените его";
            return false;
        }
        out += Cp1251FromUnicode(cp);
        pos += len;
    }
    return true;
}

// A character no one sees: a zero-width space or joiner, a direction mark, a soft hyphen.
bool Invisible(char32_t cp) {
    return cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
}

// "БЖИ" or "Б)": option letters written together, or with a bracket or full stop after them; the
// letters with spaces between, or "" when that is not what it is.
std::string SpacedOptions(std::string letters) {
    while (!letters.empty() && (letters.back() == ')' || letters.back() == '.')) letters.pop_back();
    std::string spaced;
    bool options = !letters.empty();
    ForEachUtf8(letters, [&](char32_t cp, std::size_t) {
        options = options && OptionNamedBy(std::string(1, Cp1251FromUnicode(cp))) != 0;
        spaced += (spaced.empty() ? "" : " ") + EncodeUtf8(cp);
    });
    return options ? spaced : std::string();
}

// A letter of the answer that is not an option, and what it most likely is.
std::string NotAnOption(const std::string& letter) {
    std::string invisible;
    ForEachUtf8(letter, [&](char32_t cp, std::size_t) {
        if (Invisible(cp) && invisible.empty()) invisible = CodePoint(cp);
    });
    if (!invisible.empty())
        return "в ответе невидимый знак " + invisible +
               ": удалите его (сотрите ответ и впишите "
               "буквы заново)";
    std::string text = "«" + letter + "» не буква варианта (А Б В Г Д Е Ж З И К)";
    if (letter == "3") return text + ": «3» — цифра, видимо, имелась в виду буква «З»";
    if (const std::string meant = check::OptionMeantBy(Utf8ToCp1251(letter)); !meant.empty())
        return text + ": видимо, имелась в виду «" + Cp1251ToUtf8(meant) + "»";
    if (letter == "Й") return text + ": после И идёт К";
    return text;
}

// The parse of one source, line by line.
class Parser {
  public:
    Parser(std::vector<SourceQuestion>& out) : out_(out) {}

    void Line(int lineNo, const std::string& line) {
        if (!IsValidUtf8(line)) {
            Error(lineNo, "строка не в UTF-8: сохраните файл в кодировке UTF-8");
            return;
        }
        if (line.find('\0') != std::string::npos) {
            Error(lineNo,
                  "в строке нулевой байт (NUL): удалите его, программа оборвала бы "
                  "текст на нём");
            return;
        }
        if (line.starts_with("#")) {
            // Inside a question a comment may be text meant to be shown ("#1 в мире", a first
            // sentence numbered "#1."): skipped, but named.
            if (current_ != nullptr) {
                errors_.push_back({lineNo,
                                   "строка в вопросе " + Number() +
                                       " начинается с # и пропущена как комментарий (если это "
                                       "текст, поставьте перед # пробел)",
                                   true});
            }
            return;
        }
        const std::string plain = NoBreakSpacesAsSpaces(line);
        if (const Header header = QuestionHeader(plain); header.Number != 0) {
            if (!header.Latin.empty()) Error(lineNo, LatinInKeyword(plain, header.Latin));
            Begin(lineNo, plain, header);
            return;
        }
        if (current_ == nullptr) {
            if (!Trim(line).empty())
                Error(lineNo,
                      "текст до первой строки «Вопрос 1»: начните с неё (или сделайте строку "
                      "комментарием, начав её с #)");
            return;
        }
        if (inFields_ && (Trim(plain).empty() || FieldLine(lineNo, plain))) return;
        if (!inFields_ && FieldAfterText(lineNo, plain)) return;
        inFields_ = false;
        TextLine(lineNo, line);
    }

    std::vector<SourceError> Finish() {
        End();
        // A question's block copied and its text not changed.
        for (std::size_t i = 0; i < out_.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (out_[i].Text.empty() || out_[i].Text != out_[j].Text) continue;
                errors_.push_back({out_[i].Line,
                                   "текст вопроса " + std::to_string(i + 1) +
                                       " слово в слово совпадает с текстом вопроса " +
                                       std::to_string(j + 1) +
                                       " (не скопирован ли вопрос по ошибке?)",
                                   true});
                break;
            }
        }
        if (out_.size() < static_cast<std::size_t>(QuestionCount)) {
            Error(0, "в файле " + std::to_string(out_.size()) + " вопросов из " +
                         std::to_string(QuestionCount) + ": нужны все " +
                         std::to_string(QuestionCount));
        }
        return std::move(errors_);
    }

    void Error(int line, std::string what) { errors_.push_back({line, std::move(what)}); }

  private:
    std::string Number() const { return std::to_string(out_.size()); }

    void Begin(int lineNo, const std::string& line, const Header& header) {
        End();
        const int expected = static_cast<int>(out_.size()) + 1;
        if (!header.Clean) {
            Error(lineNo, "строка похожа на заголовок вопроса, но в ней «" + Trim(line) +
                              "»: оставьте в ней только «Вопрос " + std::to_string(expected) + "»");
        } else if (header.Number != expected) {
            Error(lineNo, "ожидался «Вопрос " + std::to_string(expected) + "», а написано «" +
                              Trim(line) + "»");
        }
        if (out_.size() == static_cast<std::size_t>(QuestionCount)) {
            Error(lineNo, "вопросов больше " + std::to_string(QuestionCount) +
                              ": в тесте их ровно " + std::to_string(QuestionCount));
        }
        out_.push_back(SourceQuestion{lineNo, {}, {}, {}, 0});
        current_ = &out_.back();
        textLines_.clear();
        inFields_ = true;
        answerLine_ = 0;
        answerMisplaced_ = false;
        answerWrong_ = false;
    }

    // The end of the current question: what it lacks.
    void End() {
        if (current_ == nullptr) return;
        while (!current_->Text.empty() && Trim(current_->Text.back()).empty()) {
            current_->Text.pop_back();
            textLines_.pop_back();
        }
        for (const auto& [index, label] : check::OptionsNotTickable(current_->Text)) {
            errors_.push_back({textLines_[index],
                               "вариант «" + Cp1251ToUtf8(label) +
                                   "» ученик отметить не сможет: флажков десять, А Б В Г Д Е Ж З "
                                   "И К (без Й)",
                               true});
        }
        if (current_->PictureLine == 0)
            Error(current_->Line, "у вопроса " + Number() + " нет строки «Рисунок: файл»");
        if (answerLine_ == 0)
            Error(current_->Line, "у вопроса " + Number() + " нет строки «Ответ: буквы»");
        else if (current_->Letters.empty() && !answerMisplaced_ && !answerWrong_)
            Error(current_->Line, "у вопроса " + Number() + " не указаны правильные буквы");
    }

    // A "Рисунок:" or "Ответ:" line; false when the line is neither.
    bool FieldLine(int lineNo, const std::string& line) {
        std::string value, latin;
        const bool picture = Field(line, "Рисунок", value, latin);
        if (!picture && !Field(line, "Ответ", value, latin)) return false;
        if (!latin.empty()) Error(lineNo, LatinInKeyword(line, latin));
        if (picture) {
            if (current_->PictureLine != 0) {
                Error(lineNo, "вторая строка «Рисунок:» у вопроса " + Number() + " (первая — " +
                                  std::to_string(current_->PictureLine) + "): оставьте одну");
                return true;
            }
            current_->Picture = value;
            current_->PictureLine = lineNo;
            if (value.empty()) Error(lineNo, "не указан файл рисунка");
            return true;
        }
        if (answerLine_ != 0) {
            Error(lineNo, "вторая строка «Ответ:» у вопроса " + Number() + " (первая — " +
                              std::to_string(answerLine_) + "): впишите все буквы в одну");
            return true;
        }
        answerLine_ = lineNo;
        const std::string written = value;
        for (char& c : value) c = c == ',' || c == ';' || c == '\t' ? ' ' : c;
        // Letters written together or with brackets ("БЖИ", "Б)"): one error for the line, with
        // the letters as they should be.
        std::string spaced;
        bool together = false;
        std::size_t pos = 0;
        while ((pos = value.find_first_not_of(' ', pos)) != std::string::npos) {
            const std::size_t end = std::min(value.find(' ', pos), value.size());
            const std::string letter = value.substr(pos, end - pos);
            const std::string cp = Utf8ToCp1251(letter);
            const std::string asLetters = SpacedOptions(letter);
            spaced += (spaced.empty() ? "" : " ") + (asLetters.empty() ? letter : asLetters);
            if (OptionNamedBy(cp) != 0) {
                current_->Letters.push_back(cp);
            } else if (!asLetters.empty()) {
                together = true;
            } else {
                Error(lineNo, NotAnOption(letter));
                answerWrong_ = true;
            }
            pos = end;
        }
        if (together) {
            Error(lineNo, "«" + written +
                              "»: пишите буквы ответа через пробел, без скобок и точек: «" +
                              spaced + "»");
            answerWrong_ = true;
        }
        return true;
    }

    // A "Рисунок:" or "Ответ:" line after the question's text has begun: an error of its own
    // line (and the question is not said to lack it); false when the line is neither.
    bool FieldAfterText(int lineNo, const std::string& line) {
        std::string value;
        const char* name = Field(line, "Рисунок", value) ? "Рисунок"
                           : Field(line, "Ответ", value) ? "Ответ"
                                                         : nullptr;
        if (name == nullptr) return false;
        if (current_->PictureLine != 0 && answerLine_ != 0) {
            // The question before has all it needs: these fields begin the next one, whose
            // header line is missing (deleted, or never typed). Taken as there, so the questions
            // after it keep their numbers.
            const int expected = static_cast<int>(out_.size()) + 1;
            Error(lineNo,
                  "похоже, здесь не хватает строки «Вопрос " + std::to_string(expected) + "»");
            Begin(lineNo, {}, Header{expected, true, {}});
            return FieldLine(lineNo, line);
        }
        Error(lineNo, std::string("строка «") + name + ":» стоит после текста вопроса " + Number() +
                          ": перенесите её выше текста, под строку «Вопрос " + Number() + "»");
        if (std::string_view(name) == "Рисунок" && current_->PictureLine == 0)
            current_->PictureLine = lineNo;
        if (std::string_view(name) == "Ответ" && answerLine_ == 0) {
            answerLine_ = lineNo;
            answerMisplaced_ = true;
        }
        return true;
    }

    void TextLine(int lineNo, const std::string& line) {
        if (current_->Text.empty() && Trim(line).empty()) return;
        std::string converted, why;
        if (!ToCp1251(line, converted, why)) Error(lineNo, why);
        current_->Text.push_back(converted);
        textLines_.push_back(lineNo);
    }

    std::vector<SourceQuestion>& out_;
    std::vector<SourceError> errors_;
    SourceQuestion* current_ = nullptr;
    bool inFields_ = false;
    int answerLine_ = 0;
    bool answerMisplaced_ = false;  // its line stood after the text (said there)
    bool answerWrong_ = false;      // its letters were said to be wrong
    std::vector<int> textLines_;    // the source line of each of the current question's text lines
};

}  // namespace

std::vector<SourceError> ParseSource(std::string_view bytes, std::vector<SourceQuestion>& out) {
    out.clear();
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (auto error = NotPlainText(bytes)) return {*error};
    if (auto error = NotUtf8(bytes)) return {*error};
    Parser parser(out);
    const TextLines lines = SplitLines(bytes);  // LF, CR LF or a lone CR, as texts are
    for (std::size_t i = 0; i < lines.size(); ++i) parser.Line(static_cast<int>(i) + 1, lines[i]);
    return parser.Finish();
}

}  // namespace geotest::cli
