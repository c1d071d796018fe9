// geotest-cli check: what a teacher needs to know about a data set before a lesson.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check/Check.h"
#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"
#include "platform/FolderLock.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "tools/Arguments.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

using check::Finding;
using check::Kind;
using check::Severity;
namespace fs = std::filesystem;

class Report {
  public:
    void Say(Severity level, const std::string& file, const std::string& text) {
        static const char* const kLevels[] = {"ок", "замечание", "ошибка"};
        std::cout << kLevels[static_cast<int>(level)] << ": " << file << ": " << text << '\n';
        if (level == Severity::Error) ++errors_;
        if (level == Severity::Warning) ++notes_;
    }
    int Errors() const { return errors_; }
    int Notes() const { return notes_; }

  private:
    int errors_ = 0;
    int notes_ = 0;
};

const std::string kArea =
    std::to_string(PictureAreaWidth) + "×" + std::to_string(PictureAreaHeight);

// A finding in a teacher's words; folder is the data set's folder as the teacher named it.
// After a --fix-encoding run the hint to run it is left out: what it could convert it has.
std::string Wording(const Finding& f, const std::string& folder, bool fixed = false) {
    const std::string kFixHint = fixed ? "" : " (исправить: geotest-cli check --fix-encoding)";
    const std::string line =
        "строка " + std::to_string(f.Line) + " «" + f.Detail + "» не называет ни одного варианта: ";
    switch (f.What) {
        case Kind::BuildInterrupted:
            return "сборка теста в эту папку была прервана, набор может быть неполным "
                   "(завершите её: geotest-cli build --finish " +
                   folder + ")";
        case Kind::BuildLeftovers:
            return "прерванная сборка оставила в папке скрытые " + f.Detail +
                   ": набор цел, а их уберёт geotest-cli build --finish " + folder;
        case Kind::NameTwins:
            return "имена " + f.Detail +
                   " различаются только регистром букв или похожими русскими и латинскими "
                   "буквами: программа возьмёт одно из них, а при копировании на Windows или "
                   "флешку останется одно (оставьте одно, другие переименуйте или удалите)";
        case Kind::Found:
            return "найден";
        case Kind::FoundInOtherCase:
            return "найден (программа ищет «" + f.File + "», регистр букв не важен)";
        case Kind::FolderMissing:
            return "нет папки для этого файла (создайте её в папке теста)";
        case Kind::FileMissing:
            return "файла нет (положите его в эту папку под этим именем)";
        case Kind::Unreachable:
            return "файл недоступен (проверьте права на папки по пути к нему)";
        case Kind::NotARegularFile:
            return "это не обычный файл или его нельзя прочитать (на его месте должен быть "
                   "обычный файл, доступный для чтения)";
        case Kind::CannotOpen:
            return "файл не открывается: " + f.Detail;
        case Kind::LoadFails:
            return "программа покажет «" + f.Detail + "»" +
                   (f.File.starts_with(std::string(PictureFolder) + "/")
                        ? " (сохраните картинку заново как BMP или соберите тест командой "
                          "geotest-cli build)"
                        : std::string());
        case Kind::TextInUtf8:
            return "текст сохранён в UTF-8, а не в Windows-1251: программа покажет его искажённым" +
                   kFixHint;
        case Kind::TextInUtf16:
            return "текст сохранён в UTF-16 («Юникод» Блокнота), а не в Windows-1251: ученик "
                   "увидит "
                   "«яю» и непонятные знаки" +
                   kFixHint;
        case Kind::TextInDamagedUtf8:
            return "текст сохранён в UTF-8, и файл повреждён (лишний байт или оборванный знак): "
                   "программа покажет его искажённым (откройте его, исправьте и сохраните в "
                   "кодировке Windows-1251)";
        case Kind::TextInOtherCodePage:
            return "текст сохранён в кодировке " + f.Detail +
                   ", а не в Windows-1251: ученик увидит вместо русских букв непонятные знаки" +
                   kFixHint;
        case Kind::TextAfterUtf8Mark:
            return "текст в Windows-1251, но начинается с метки UTF-8 (BOM): ученик увидит в его "
                   "начале «п»ї»" +
                   kFixHint;
        case Kind::TextOptionNotTickable:
            return "строка " + std::to_string(f.Line) + ": вариант «" + f.Detail +
                   "» ученик отметить не сможет: флажков десять, А Б В Г Д Е Ж З И К (без Й)";
        case Kind::TextSameAsEarlier:
            return "текст слово в слово совпадает с текстом вопроса " + std::to_string(f.Count) +
                   " (не скопирован ли вопрос по ошибке?)";
        case Kind::TextEmpty:
            return "файл пуст: поле вопроса будет пустым (впишите в него текст вопроса)";
        case Kind::TextTallerThanBox:
            return "текст занимает около " + std::to_string(f.Count) +
                   " строк, а в поле вопроса видно около " +
                   std::to_string(QuestionBoxVisibleLines) +
                   ": остальное ученик увидит, только двигая курсор";
        case Kind::TextHiddenAfterZeroByte:
            return "в строке " + std::to_string(f.Line) +
                   " стоит нулевой байт: программа покажет текст только до него, и ученик не "
                   "увидит остального (" +
                   std::to_string(f.Count) + " знаков, начиная с «" + f.Detail +
                   "»; удалите этот байт или сохраните текст заново)";
        case Kind::PictureEmpty:
            return "файл пуст: область картинки останется пустой";
        case Kind::PictureCutShort:
            return "файл картинки " + f.Detail + " обрывается: в нём " + std::to_string(f.Count) +
                   "% её строк, остальное ученик увидит чёрным (сохраните картинку заново или "
                   "соберите тест командой geotest-cli build)";
        case Kind::PictureLarger:
            return "картинка " + f.Detail + " больше области " + kArea +
                   ": видна только её левая верхняя часть " + kArea + " (уменьшите её до " + kArea +
                   " или соберите тест командой geotest-cli build)";
        case Kind::PictureSmaller:
            return "картинка " + f.Detail + " меньше области " + kArea +
                   ": она займёт её левый верхний угол, остальное останется цветом окна";
        case Kind::PictureSameAsEarlier:
            return "та же картинка, что у вопроса " + std::to_string(f.Count) +
                   ": ученик увидит её в обоих вопросах (не забыли ли её заменить?)";
        case Kind::KeyInUtf8:
            return "ключ сохранён в UTF-8, а не в Windows-1251: ни одна его строка не совпадёт с "
                   "буквой варианта" +
                   kFixHint;
        case Kind::KeyInUtf16:
            return "ключ сохранён в UTF-16 («Юникод» Блокнота), а не в Windows-1251: ни одна его "
                   "строка не совпадёт с буквой варианта" +
                   kFixHint;
        case Kind::KeyInOtherCodePage:
            return "ключ сохранён в кодировке " + f.Detail +
                   ", а не в Windows-1251: ни одна его строка не совпадёт с буквой варианта" +
                   kFixHint;
        case Kind::KeyAfterUtf8Mark:
            return "ключ начинается с метки UTF-8 (BOM): его первая строка не совпадёт с буквой "
                   "варианта" +
                   kFixHint;
        case Kind::KeyInDamagedUtf8:
            return "ключ сохранён в UTF-8, и файл повреждён (лишний байт или оборванный знак): "
                   "ни одна его строка не совпадёт с буквой варианта (впишите буквы заново и "
                   "сохраните в кодировке Windows-1251)";
        case Kind::KeyLineShortI:
            return line + "буквы Й среди вариантов нет (после И идёт К): напишите И или К";
        case Kind::KeyLineSpaces:
            return line + "лишние пробелы вокруг буквы: оставьте в строке только «" + f.Meant + "»";
        case Kind::KeyLineLatin:
            return line + "латинская буква, а нужна русская" +
                   (f.Meant.empty() ? ": напишите одну из А Б В Г Д Е Ж З И К"
                                    : ": напишите русскую «" + f.Meant + "»");
        case Kind::KeyLineLowerCase:
            return line + "строчная буква, а нужна заглавная" +
                   (f.Meant.empty() ? ": напишите одну из А Б В Г Д Е Ж З И К"
                                    : ": напишите «" + f.Meant + "»");
        case Kind::KeyLineOther:
            return line +
                   "нужна одна заглавная русская буква А Б В Г Д Е Ж З И К, по одной на строке";
        case Kind::KeyLineCtrlZ:
            return "строка " + std::to_string(f.Line) +
                   ": знак Ctrl-Z (конец файла в старых редакторах) обрывает её, и программа не "
                   "прочитает «" +
                   f.Detail + "»: верный ответ ученика засчитается как ошибка (удалите этот знак)";
        case Kind::KeyLineBlank:
            return "строка " + std::to_string(f.Line) +
                   " состоит из одних пробелов: программа её пропустит (можно удалить пробелы)";
        case Kind::KeyLetterTwice:
            return "буква " + f.Detail + " стоит в " + std::to_string(f.Count) +
                   " строках: за отмеченный вариант засчитается " + std::to_string(f.Count) +
                   " правильных ответа (оставьте её в одной строке, если так не задумано)";
        case Kind::KeyNamesNoOption:
            return "ключ не называет ни одного варианта: любой отмеченный вариант будет ошибкой "
                   "(впишите правильные буквы, по одной на строке)";
        case Kind::KeyLinesPastTenth:
            return "строки после десятой программа не читает (перенесите буквы выше или удалите "
                   "лишние строки)";
    }
    return {};
}

// A free name for the backup of original: NAME.bak, or NAME.bak.2, .3, ... when an older backup
// of other bytes holds it. One holding these very bytes (a run cut off before its rename) serves.
fs::path BackupFor(const fs::path& original, const std::string& bytes, bool& present) {
    for (int n = 1;; ++n) {
        const fs::path backup = Beside(original, n == 1 ? ".bak" : ".bak." + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(backup, ec))) {
            present = false;
            return backup;
        }
        if (const auto held = ReadWholeFile(backup); held && *held == bytes) {
            present = true;
            return backup;
        }
    }
}

// Puts converted in place of original (a real file, links already followed), its bytes kept as a
// backup first. Returns the backup's name, or nothing with ec set.
std::optional<fs::path> ReplaceKeepingBackup(const fs::path& original, const std::string& converted,
                                             std::error_code& ec) {
    const auto bytes = ReadWholeFile(original);
    if (!bytes) {
        ec = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    bool present = false;
    const fs::path backup = BackupFor(original, *bytes, present);
    if (!present && !WriteFlushed(backup, *bytes, ec)) {
        std::error_code ignored;
        fs::remove(backup, ignored);
        return std::nullopt;
    }
    if (!ReplaceWholeFile(original, converted, ec)) return std::nullopt;
    return backup;
}

// Rewrites a text or key saved otherwise than in Windows-1251 (UTF-8, UTF-16, KOI8-R, CP866,
// after a UTF-8 mark) in Windows-1251, keeping the original as NAME.bak; a file that would lose
// or change a character, or that is read-only, is left as it is. Through a link, the file it
// points to is converted and the link stays.
void FixEncoding(Report& report, const std::string& formed, bool key) {
    const std::string name = check::ShownPath(formed);
    const ResolvedPath resolved = ResolveFormedPath(formed);
    if (resolved.HostError != 0) return;
    std::error_code ec;
    const fs::path original = fs::canonical(FsPath(resolved.HostPath), ec);
    if (ec) return;
    // What a run cut off before its rename left beside the file.
    fs::remove(Beside(original, ".new"), ec);
    ReadOnlyFile probe;
    FileError error;
    if (!probe.OpenHost(HostPathOf(original), error) || probe.Size() > MemoCapacity) return;
    probe.Close();
    const std::string bytes = ReadFilePrefix(HostPathOf(original), MemoCapacity);
    const SavedAs saved = key ? check::KeySavedAs(bytes) : check::TextSavedAs(bytes);
    if (saved == SavedAs::Windows1251 || saved == SavedAs::DamagedUtf8) return;
    std::string converted, utf8;
    if (saved == SavedAs::Utf16 && !Utf16ToUtf8(bytes, utf8)) {
        report.Say(Severity::Error, name, "не переписан: в нём неверные знаки UTF-16");
        return;
    }
    if (!ToWindows1251(bytes, saved, converted)) {
        report.Say(Severity::Error, name,
                   "не переписан: в нём есть знаки, которых нет в Windows-1251");
        return;
    }
    if ((fs::status(original, ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
        report.Say(Severity::Error, name,
                   "не переписан: файл только для чтения (снимите этот признак, если его можно "
                   "переписать)");
        return;
    }
    const auto backup = ReplaceKeepingBackup(original, converted, ec);
    if (!backup) {
        report.Say(Severity::Error, name, "не переписан: " + FailureText(ec));
        return;
    }
    report.Say(
        Severity::Ok, name,
        "переписан в Windows-1251, прежний файл сохранён как " + HostPathOf(backup->filename()));
}

}  // namespace

std::string CheckWording(const Finding& finding, const std::string& folder) {
    return Wording(finding, folder);
}

int PrintDataSetErrors(const std::string& folder) {
    int errors = 0;
    for (const Finding& finding : check::CheckDataSet()) {
        if (finding.Level != Severity::Error) continue;
        std::cout << "  ошибка: " << finding.File << ": " << Wording(finding, folder) << '\n';
        ++errors;
    }
    return errors;
}

int CheckCommand(const Args& args) {
    int status = 0;
    const auto line = ParseArguments(args, "check", {{"--fix-encoding"}, {}, 1}, status);
    if (!line) return status;
    const bool fix = line->Has("--fix-encoding");
    const std::optional<std::string> dir =
        line->Plain.empty() ? std::nullopt : std::optional<std::string>(line->Plain[0]);
    std::string why;
    if (dir && !EnterFolder(*dir, why)) {
        std::cerr << "geotest-cli check: не удаётся открыть папку «" << *dir << "»: " << why
                  << '\n';
        return 2;
    }
    Report report;
    if (fix) {
        // One writer at a time in a data set, build included.
        bool busy = false;
        const std::optional<FolderLock> lock = FolderLock::TryHold(".", busy);
        if (!lock) {
            report.Say(Severity::Error, ".",
                       busy ? "файлы не переписаны: в эту папку сейчас пишет другая команда "
                              "(build или check --fix-encoding): дождитесь её конца и повторите"
                            : "файлы не переписаны: папку нельзя занять для записи");
        } else {
            for (int n = 1; n <= QuestionCount; ++n) {
                FixEncoding(report, QuestionTextPath(n), false);
                FixEncoding(report, AnswerKeyPath(n), true);
            }
        }
    }
    for (const Finding& finding : check::CheckDataSet()) {
        // A file found under another case is named as it is on disk.
        const std::string& file =
            finding.What == Kind::FoundInOtherCase ? finding.Detail : finding.File;
        report.Say(finding.Level, file, Wording(finding, dir.value_or("."), fix));
    }
    std::cout << "Итог: ошибок " << report.Errors() << ", замечаний " << report.Notes() << ". "
              << (report.Errors() == 0 ? "Тест можно проводить."
                                       : "Тест проводить нельзя, пока ошибки не исправлены.")
              << '\n';
    return report.Errors() == 0 ? 0 : 1;
}

}  // namespace geotest::cli
