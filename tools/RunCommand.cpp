// geotest-cli run: a whole test without windows, answers read from standard input.
#include <iostream>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/HostPaths.h"
#include "tools/Arguments.h"
#include "tools/Cli.h"
#include "tools/Console.h"

namespace geotest::cli {

namespace {

// The program itself would have shown an error: a Failure was thrown while the test ran.
constexpr int kExitFailure = 1;
// The answers given on standard input were malformed or too few.
constexpr int kExitUsage = 2;

// Puts in the command's name. The cli:: is needed, since inside this unnamed namespace the plain
// name finds only this function.
int UsageError(const std::string& message) {
    return cli::UsageError("run", message);
}

// Parses one answer line (UTF-8) into ticks; on a bad character returns nothing and says why.
std::optional<TOptionTicks> ParseAnswerLine(std::string line, std::string& why) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line from a Windows pipe
    if (!IsValidUtf8(line)) {
        why = "строка не в UTF-8";
        return std::nullopt;
    }
    // Starts with nothing ticked, so an empty or blank line is a valid answer with no letters
    // chosen.
    TOptionTicks ticks{};
    std::size_t pos = 0;
    while (pos < line.size()) {
        char32_t ch = 0;
        const std::size_t length = DecodeUtf8(line, pos, ch);  // well-formed: checked above
        const std::string character = line.substr(pos, length);
        pos += length;
        // Spaces are optional between letters: "А Б" and "АБ" give the same ticks.
        if (ch == U' ') continue;
        const int option = OptionNamedBy(Utf8ToCp1251(character));
        if (option == 0) {
            why = "«" + character + "» — не буква варианта (нужны заглавные А Б В Г Д Е Ж З И К)";
            return std::nullopt;
        }
        // Options count from 1 and ticks from 0, so option 1 sets ticks[0]. A repeated letter sets
        // the same tick again and doesn't clear it.
        ticks[static_cast<std::size_t>(option - 1)] = true;
    }
    return ticks;
}

}  // namespace

// Enters the folder if one is given, begins the test, names the participant, then submits one
// input line per question and prints the report when an outcome says the test is finished. The
// exit status tells whether the run went through, not how well the answers scored.
int RunCommand(const Args& args) {
    int status = 0;
    const auto line =
        ParseArguments(args, "run", {{}, {"--surname", "--first-name", "--patronymic"}, 1}, status);
    // ParseArguments returned no result; status, which it received by reference, is what the
    // process exits with.
    if (!line) return status;
    // An option not given counts as an empty string, so a missing name doesn't stop the run.
    const auto value = [&](const char* option) {
        const auto it = line->Values.find(option);
        return it == line->Values.end() ? std::string() : it->second;
    };
    const std::string names[3] = {value("--surname"), value("--first-name"), value("--patronymic")};
    const std::optional<std::string> dir =
        line->Plain.empty() ? std::nullopt : std::optional<std::string>(line->Plain[0]);
    std::string why;
    if (dir && !EnterFolder(*dir, why))
        return UsageError("не удаётся открыть папку «" + *dir + "»: " + why);

    TTestRun run;
    BeginTest(run);
    // Command-line names are handled as UTF-8 here, while the engine's texts are Windows-1251.
    SetParticipant(run, Utf8ToCp1251(names[0]), Utf8ToCp1251(names[1]), Utf8ToCp1251(names[2]));
    // A person at a terminal is asked for each answer; a pipe gets no prompts.
    const bool prompt = StandardInputIsTerminal();
    try {
        for (int n = 1; n <= QuestionCount; ++n) {
            // Prompts go to standard error, so standard output holds only the report even when it
            // is redirected; the flush shows a prompt that has no line end.
            if (prompt)
                std::cerr << Cp1251ToUtf8(QuestionCaption(n))
                          << ", отмеченные буквы: " << std::flush;
            std::string line;
            if (!std::getline(std::cin, line)) {
                // Question n got no line, so n - 1 were read: input ending at question 4 is
                // reported as 3 lines.
                std::cerr << "geotest-cli run: ввод кончился после " << n - 1
                          << " строк ответов, а нужно " << QuestionCount << "\n";
                return kExitUsage;
            }
            std::string why;
            const std::optional<TOptionTicks> ticks = ParseAnswerLine(line, why);
            if (!ticks) {
                // One bad line ends the run at once, before its answer is submitted, so no report
                // is printed for a partly read test.
                std::cerr << "geotest-cli run: строка ответа " << n << ": " << why << "\n";
                return kExitUsage;
            }
            const TAnswerOutcome outcome = SubmitAnswer(run, *ticks);
            // The report is read only past this check; earlier answers just move the test on.
            if (!outcome.Finished()) continue;
            for (const std::string& reportLine : outcome.Report->Lines) {
                std::cout << Cp1251ToUtf8(reportLine) << '\n';
            }
            // The comment is optional and, when present, follows the report's lines.
            if (outcome.Report->Comment)
                std::cout << Cp1251ToUtf8(*outcome.Report->Comment) << '\n';
        }
    } catch (const Failure& failure) {
        // Covers the whole loop, from the captions to the report, and words the failure as the
        // program's error box would.
        std::cerr << "geotest-cli run: программа покажет «"
                  << Cp1251ToUtf8(ErrorReportText(failure.what())) << "»\n";
        return kExitFailure;
    }
    return 0;
}

}  // namespace geotest::cli
