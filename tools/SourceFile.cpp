#include "tools/SourceFile.h"

#include <cstdio>

#include "check/Check.h"
#include "engine/Engine.h"
#include "platform/Cp1251.h"

namespace geotest::cli {
namespace {

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// "Вопрос N": N, else 0.
int QuestionHeader(const std::string& line) {
    static const std::string kWord = "Вопрос ";
    if (!line.starts_with(kWord)) return 0;
    const std::string number = Trim(line.substr(kWord.size()));
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(number);
}

// The value after "Name:" when the line is that field.
bool Field(const std::string& line, std::string_view name, std::string& value) {
    if (!line.starts_with(name)) return false;
    const std::string rest = Trim(std::string_view(line).substr(name.size()));
    if (!rest.starts_with(":")) return false;
    value = Trim(std::string_view(rest).substr(1));
    return true;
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
        const std::string converted = Utf8ToCp1251(one);
        if (Cp1251ToUtf8(converted) != one) {
            why = "знак «" + one + "» (" + CodePoint(cp) +
                  ") нельзя записать в Windows-1251: замените его";
            return false;
        }
        out += converted;
        pos += len;
    }
    return true;
}

// A letter of the answer that is not an option, and what it most likely is.
std::string NotAnOption(const std::string& letter) {
    std::string text = "«" + letter + "» не буква варианта (А Б В Г Д Е Ж З И К)";
    if (const std::string meant = check::OptionMeantBy(Utf8ToCp1251(letter)); !meant.empty())
        return text + ": видимо, имелась в виду «" + Cp1251ToUtf8(meant) + "»";
    if (letter == "Й") return text + ": после И идёт К";
    return text;
}

}  // namespace

std::vector<SourceError> ParseSource(std::string_view bytes, std::vector<SourceQuestion>& out) {
    std::vector<SourceError> errors;
    out.clear();
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    // Split into lines (LF or CR LF).
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line(bytes.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == bytes.size()) break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();

    SourceQuestion* current = nullptr;
    bool inFields = false;
    bool answerSeen = false;
    std::vector<int> textLines;  // source line of each text line of the current question
    const auto finish = [&] {
        if (current == nullptr) return;
        while (!current->Text.empty() && Trim(current->Text.back()).empty())
            current->Text.pop_back();
        if (current->Picture.empty() && current->PictureLine == 0)
            errors.push_back({current->Line, "у вопроса " + std::to_string(out.size()) +
                                                 " нет строки «Рисунок: файл»"});
        if (!answerSeen)
            errors.push_back({current->Line, "у вопроса " + std::to_string(out.size()) +
                                                 " нет строки «Ответ: буквы»"});
        else if (current->Letters.empty())
            errors.push_back({current->Line, "у вопроса " + std::to_string(out.size()) +
                                                 " не указаны правильные буквы"});
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (!IsValidUtf8(line)) {
            errors.push_back({lineNo, "строка не в UTF-8: сохраните файл в кодировке UTF-8"});
            continue;
        }
        if (line.starts_with("#")) continue;
        if (const int n = QuestionHeader(line); n != 0) {
            finish();
            if (n != static_cast<int>(out.size()) + 1) {
                errors.push_back({lineNo, "ожидался «Вопрос " + std::to_string(out.size() + 1) +
                                              "», а написано «" + line + "»"});
            }
            if (out.size() == static_cast<std::size_t>(QuestionCount)) {
                errors.push_back({lineNo, "вопросов больше " + std::to_string(QuestionCount) +
                                              ": в тесте их ровно " +
                                              std::to_string(QuestionCount)});
            }
            out.push_back(SourceQuestion{lineNo, {}, {}, {}, 0});
            current = &out.back();
            inFields = true;
            answerSeen = false;
            continue;
        }
        if (current == nullptr) {
            if (!Trim(line).empty())
                errors.push_back({lineNo,
                                  "текст до первой строки «Вопрос 1»: начните с неё "
                                  "(или сделайте строку комментарием, начав её с #)"});
            continue;
        }
        std::string value;
        if (inFields && Trim(line).empty()) continue;
        if (inFields && Field(line, "Рисунок", value)) {
            current->Picture = value;
            current->PictureLine = lineNo;
            if (value.empty()) errors.push_back({lineNo, "не указан файл рисунка"});
            continue;
        }
        if (inFields && Field(line, "Ответ", value)) {
            answerSeen = true;
            std::string letters = value;
            for (char& c : letters) c = c == ',' || c == ';' || c == '\t' ? ' ' : c;
            std::size_t pos = 0;
            while (pos < letters.size()) {
                if (letters[pos] == ' ') {
                    ++pos;
                    continue;
                }
                std::size_t end = letters.find(' ', pos);
                if (end == std::string::npos) end = letters.size();
                const std::string letter = letters.substr(pos, end - pos);
                const std::string cp = Utf8ToCp1251(letter);
                if (OptionNamedBy(cp) == 0) {
                    errors.push_back({lineNo, NotAnOption(letter)});
                } else {
                    current->Letters.push_back(cp);
                }
                pos = end;
            }
            continue;
        }
        inFields = false;
        if (current->Text.empty() && Trim(line).empty()) continue;
        std::string converted, why;
        if (!ToCp1251(line, converted, why)) errors.push_back({lineNo, why});
        current->Text.push_back(converted);
    }
    finish();
    if (out.size() < static_cast<std::size_t>(QuestionCount)) {
        errors.push_back({0, "в файле " + std::to_string(out.size()) + " вопросов из " +
                                 std::to_string(QuestionCount) + ": нужны все " +
                                 std::to_string(QuestionCount)});
    }
    return errors;
}

}  // namespace geotest::cli
