// geotest-cli check: what a teacher needs to know about a data set before a lesson.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/HostFile.h"
#include "platform/QuestionText.h"
#include "platform/TextFile.h"
#include "tools/Cli.h"

namespace geotest::cli {
namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
// The question box at its design size: about 14 lines of about 45 characters.
constexpr std::size_t kVisibleLines = 14;
constexpr std::size_t kCharsPerLine = 45;

enum class Level { Ok, Note, Error };

class Report {
public:
    void Say(Level level, const std::string& file, const std::string& text) {
        static const char* const kLevels[] = {"ок", "замечание", "ошибка"};
        std::cout << kLevels[static_cast<int>(level)] << ": " << file << ": " << text << '\n';
        if (level == Level::Error) ++errors_;
        if (level == Level::Note) ++notes_;
    }
    int Errors() const { return errors_; }
    int Notes() const { return notes_; }

private:
    int errors_ = 0;
    int notes_ = 0;
};

// A formed path ("Pic\Pic 3.bmp") as the teacher sees it: "Pic/Pic 3.bmp".
std::string Shown(const std::string& formed) {
    std::string out = Cp1251ToUtf8(formed);
    for (char& c : out) c = c == '\\' ? '/' : c;
    return out;
}

// The program's own message, as its error box would show it.
std::string Box(const std::string& message) {
    return "программа покажет «" + Cp1251ToUtf8(ErrorReportText(message)) + "»";
}

std::string ReadPrefix(const std::string& hostPath, std::size_t limit) {
    std::ifstream in(hostPath, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Finds a data file; says it is there (and under which name) or what is wrong.
std::optional<std::string> Find(Report& report, const std::string& formed, const std::string& cwd) {
    const ResolvedPath resolved = ResolveFormedPath(formed);
    std::string relative = resolved.HostPath;
    if (relative.starts_with(cwd + "/")) relative = relative.substr(cwd.size() + 1);
    if (resolved.HostErrno != 0) {
        const char* why = resolved.ErrorKind == FileErrorKind::PathNotFound ? "нет папки для этого файла"
                        : resolved.ErrorKind == FileErrorKind::NotFound     ? "файла нет"
                                                                            : "файл недоступен";
        report.Say(Level::Error, Shown(formed), why);
        return std::nullopt;
    }
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(resolved.HostPath, error)) {
        report.Say(Level::Error, relative,
                   error.Kind == FileErrorKind::AccessDenied ? "это не обычный файл или его нельзя прочитать"
                                                             : "файл не открывается: " + Cp1251ToUtf8(HostErrorText(error.HostErrno)));
        return std::nullopt;
    }
    report.Say(Level::Ok, relative, relative == Shown(formed) ? "найден" : "найден (программа ищет «" + Shown(formed) + "», регистр букв не важен)");
    return resolved.HostPath;
}

void CheckText(Report& report, int n, const std::string& cwd) {
    const std::string formed = QuestionTextPath(n);
    const auto host = Find(report, formed, cwd);
    if (!host) return;
    const std::string name = Shown(formed);
    TextLines lines;
    try {
        lines = LoadQuestionText(formed);
    } catch (const Failure& failure) {
        report.Say(Level::Error, name, Box(failure.what()));
        return;
    }
    const std::string bytes = ReadPrefix(*host, MemoCapacity);
    if (LooksLikeUtf8Cyrillic(bytes.substr(0, bytes.find('\0')))) {
        report.Say(Level::Note, name, "текст сохранён в UTF-8, а не в Windows-1251: программа покажет его искажённым "
                                      "(исправить: geotest-cli check --fix-encoding)");
    }
    if (lines.empty()) report.Say(Level::Note, name, "файл пуст: поле вопроса будет пустым");
    std::size_t shown = 0;
    for (const std::string& line : lines) shown += std::max<std::size_t>(1, (line.size() + kCharsPerLine - 1) / kCharsPerLine);
    if (shown > kVisibleLines) {
        report.Say(Level::Note, name, "текст занимает около " + std::to_string(shown) + " строк, а в поле вопроса видно около " +
                                          std::to_string(kVisibleLines) + ": остальное ученик увидит, только двигая курсор");
    }
}

void CheckPicture(Report& report, int n, const std::string& cwd) {
    const std::string formed = PicturePath(n);
    if (!Find(report, formed, cwd)) return;
    const std::string name = Shown(formed);
    TBitmapInfo info;
    try {
        LoadBitmapFile(formed, kPictureWidth, kPictureHeight, &info);
    } catch (const Failure& failure) {
        report.Say(Level::Error, name, Box(failure.what()));
        return;
    }
    const std::string size = std::to_string(info.Width) + "×" + std::to_string(info.Height);
    if (info.Width == 0) {
        report.Say(Level::Note, name, "файл пуст: область картинки останется пустой");
    } else if (info.Width > kPictureWidth || info.Height > kPictureHeight) {
        report.Say(Level::Note, name, "картинка " + size + " больше области 320×240: видна только её левая верхняя часть");
    } else if (info.Width < kPictureWidth || info.Height < kPictureHeight) {
        report.Say(Level::Note, name, "картинка " + size + " меньше области 320×240: она займёт её левый верхний угол");
    }
}

// Why a key line names no option, in a teacher's words.
std::string WhyNoOption(const std::string& line) {
    if (line == "\xC9") return "буквы Й среди вариантов нет (после И идёт К)";
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    for (const auto letter : OptionLetters) {
        if (trimmed == letter) return "лишние пробелы вокруг буквы";
    }
    if (line.size() == 1) {
        const auto c = static_cast<unsigned char>(line[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return "латинская буква, а нужна русская";
        if (c >= 0xE0) return "строчная буква, а нужна заглавная";
    }
    return "нужна одна заглавная русская буква А Б В Г Д Е Ж З И К";
}

void CheckKey(Report& report, int n, const std::string& cwd) {
    const std::string formed = AnswerKeyPath(n);
    const auto host = Find(report, formed, cwd);
    if (!host) return;
    const std::string name = Shown(formed);
    TAnswerKey key;
    bool more = false;
    try {
        TextFile file = TextFile::Open(formed);
        for (std::string& line : key) line = file.ReadLine();
        while (!more && !file.AtEnd()) more = !file.ReadLine().empty();
    } catch (const Failure& failure) {
        report.Say(Level::Error, name, Box(failure.what()));
        return;
    }
    const bool utf8 = LooksLikeUtf8Cyrillic(ReadPrefix(*host, 4096));
    if (utf8) {
        report.Say(Level::Error, name, "ключ сохранён в UTF-8, а не в Windows-1251: ни одна его строка не совпадёт с буквой варианта "
                                       "(исправить: geotest-cli check --fix-encoding)");
    }
    std::array<int, OptionCount> named{};
    for (int i = 0; i < KeyLineCount; ++i) {
        const std::string& line = key[static_cast<std::size_t>(i)];
        if (line.empty()) continue;
        bool option = false;
        for (int k = 0; k < OptionCount; ++k) {
            if (line == OptionLetters[static_cast<std::size_t>(k)]) {
                option = true;
                ++named[static_cast<std::size_t>(k)];
            }
        }
        if (!option && !utf8) {
            report.Say(Level::Note, name, "строка " + std::to_string(i + 1) + " «" + Cp1251ToUtf8(line) +
                                              "» не называет ни одного варианта: " + WhyNoOption(line));
        }
    }
    int options = 0;
    for (int k = 0; k < OptionCount; ++k) {
        const int count = named[static_cast<std::size_t>(k)];
        options += count > 0;
        if (count > 1) {
            report.Say(Level::Note, name, "буква " + Cp1251ToUtf8(std::string(OptionLetters[static_cast<std::size_t>(k)])) +
                                              " стоит в " + std::to_string(count) + " строках: за отмеченный вариант засчитается " +
                                              std::to_string(count) + " правильных ответа");
        }
    }
    if (options == 0) report.Say(Level::Error, name, "ключ не называет ни одного варианта: любой отмеченный вариант будет ошибкой");
    if (more) report.Say(Level::Note, name, "строки после десятой программа не читает");
}

// Rewrites a UTF-8 text or key as Windows-1251, keeping the original as NAME.bak.
void FixEncoding(Report& report, const std::string& formed) {
    const ResolvedPath resolved = ResolveFormedPath(formed);
    if (resolved.HostErrno != 0) return;
    ReadOnlyFile probe;
    FileError error;
    if (!probe.OpenHost(resolved.HostPath, error) || probe.Size() > MemoCapacity) return;
    probe.Close();
    std::string bytes = ReadPrefix(resolved.HostPath, MemoCapacity);
    if (!LooksLikeUtf8Cyrillic(bytes)) return;
    const std::string name = Shown(formed);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);  // a byte-order mark has no place in Windows-1251
    const std::string converted = Utf8ToCp1251(bytes);
    if (Cp1251ToUtf8(converted) != bytes) {
        report.Say(Level::Error, name, "не переписан: в нём есть знаки, которых нет в Windows-1251");
        return;
    }
    const std::string backup = resolved.HostPath + ".bak";
    std::error_code ec;
    if (std::filesystem::exists(backup, ec)) {
        report.Say(Level::Error, name, "не переписан: копия " + std::filesystem::path(backup).filename().string() + " уже есть");
        return;
    }
    std::filesystem::copy_file(resolved.HostPath, backup, ec);
    const std::string temporary = resolved.HostPath + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temporary, resolved.HostPath, ec);
    if (ec) {
        std::filesystem::remove(temporary);
        report.Say(Level::Error, name, "не переписан: " + ec.message());
        return;
    }
    report.Say(Level::Ok, name, "переписан в Windows-1251, прежний файл сохранён как " +
                                    std::filesystem::path(backup).filename().string());
}

}  // namespace

int CheckCommand(const Args& args) {
    bool fix = false;
    std::optional<std::string> dir;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return 0;
        }
        if (arg == "--fix-encoding") {
            fix = true;
        } else if (arg.starts_with("-") || dir) {
            std::cerr << "geotest-cli check: unexpected \"" << arg << "\"\n\n" << Usage();
            return 2;
        } else {
            dir = arg;
        }
    }
    if (dir && ::chdir(dir->c_str()) != 0) {
        std::cerr << "geotest-cli check: cannot enter the folder \"" << *dir << "\": " << std::strerror(errno) << '\n';
        return 2;
    }
    const std::string cwd = std::filesystem::current_path().string();
    Report report;
    if (fix) {
        for (int n = 1; n <= QuestionCount; ++n) {
            FixEncoding(report, QuestionTextPath(n));
            FixEncoding(report, AnswerKeyPath(n));
        }
    }
    for (int n = 1; n <= QuestionCount; ++n) {
        CheckText(report, n, cwd);
        CheckPicture(report, n, cwd);
        CheckKey(report, n, cwd);
    }
    std::cout << "Итог: ошибок " << report.Errors() << ", замечаний " << report.Notes() << ". "
              << (report.Errors() == 0 ? "Тест можно проводить." : "Тест проводить нельзя, пока ошибки не исправлены.")
              << '\n';
    return report.Errors() == 0 ? 0 : 1;
}

}  // namespace geotest::cli
