/*
 * Turns the edited questions into source text and tests each one by running it through the parser
 * that reads sources. SourceTextOf appends the questions in order; after each, ReadBack builds a
 * second, throwaway source in which that question alone is real, and compares the parsed letters
 * and text with the edited ones. Both sources come from QuestionSource, so what is tested is
 * formed just as what is saved. Differences go into problems, and the text is returned either way,
 * so a caller has to look at problems before using it.
 */
#include "editor/SourceText.h"

#include "platform/Cp1251.h"
#include "tools/SourceFile.h"

namespace geotest::editor {
namespace {

// Gives the letters in option order, so two lists are equal exactly when the same options are
// ticked; ReadBack relies on this. They are Windows-1251 bytes, which QuestionSource converts to
// UTF-8.
std::vector<std::string> TickedLetters(const TOptionTicks& ticks) {
    std::vector<std::string> letters;
    for (int k = 0; k < OptionCount; ++k)
        if (ticks[k]) letters.emplace_back(OptionLetters[k]);
    return letters;
}

// One question of a source: its header, picture, answer and text.
std::string QuestionSource(int n, const TOptionTicks& ticks, const std::string& text) {
    const std::string number = std::to_string(n);
    // Question 3 with options 1 and 3 ticked gets the answer line "Ответ: А В"; with no ticks the
    // line is just "Ответ:". The leading line end leaves a blank line between questions.
    std::string source = "\nВопрос " + number + "\nРисунок: pictures/" + number + ".bmp\nОтвет:";
    for (const std::string& letter : TickedLetters(ticks)) source += " " + Cp1251ToUtf8(letter);
    return source + "\n" + text + "\n";
}

// What build reads back of question n alone: a source of the other questions' placeholders and
// its own (a line taken for a header would otherwise throw every later question off).
void ReadBack(const EditedSet& set, int n, std::vector<SourceProblem>& problems) {
    std::string source;
    for (int k = 1; k <= QuestionCount; ++k) {
        // The placeholders have option 1 ticked and "?" as text, so an error found by the parser
        // can be put down to question n.
        source += k == n ? QuestionSource(k, set.Question(k).Ticks, set.Question(k).Text)
                         : QuestionSource(k, TOptionTicks{true}, "?");
    }
    std::vector<cli::SourceQuestion> parsed;
    bool failed = false;
    for (const cli::SourceError& error : cli::ParseSource(source, parsed)) {
        if (error.Warning) continue;
        problems.push_back({n, error.What});
        failed = true;
    }
    // Going on needs exactly QuestionCount parsed questions: with another number, index n - 1
    // could be past the end or hold a different question.
    if (failed || parsed.size() != static_cast<std::size_t>(QuestionCount)) return;
    const cli::SourceQuestion& back = parsed[static_cast<std::size_t>(n - 1)];
    if (back.Letters != TickedLetters(set.Question(n).Ticks))
        problems.push_back({n, "ответ не прочитается из файла так, как отмечен"});
    if (back.Text != QuestionTextLines(set.Question(n).Text))
        problems.push_back({n,
                            "текст не прочитается из файла так, как написан (строка, начатая "
                            "с «#» или «Вопрос», или пустые строки в начале или в конце)"});
}

}  // namespace

std::string SourceTextOf(const EditedSet& set, std::vector<SourceProblem>& problems) {
    // Drops the findings of an earlier call, so callers add their own problems only after this
    // one.
    problems.clear();
    std::string source =
        "# Тест по географии «Мировое хозяйство», сохранённый редактором теста.\n"
        "# Набор из него собирает команда: geotest-cli build ЭТОТ_ФАЙЛ ПАПКА\n";
    for (int n = 1; n <= QuestionCount; ++n) {
        const EditedQuestion& question = set.Question(n);
        source += QuestionSource(n, question.Ticks, question.Text);
        // Once the ticks are changed the key is written anew from them, so only an untouched key
        // file can hold more than the source will say.
        if (!question.KeyShownByTicks && !question.KeyChanged)
            problems.push_back({n,
                                "ключ в файле говорит больше, чем отметки: в тексте будут "
                                "отмеченные буквы"});
        ReadBack(set, n, problems);
    }
    return source;
}

}  // namespace geotest::editor
