// geotest-cli check: what a teacher needs to know about a data set before a lesson.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/Check.h"
#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"
#include "platform/FileWrites.h"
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

// A line of check's report.
std::string ReportLine(Severity level, const std::string& file, const std::string& text) {
    // The level's number picks the word, so the words must stand in the order of Severity's
    // values; a level added there needs its word here, or the read runs past the array.
    static const char* const kLevels[] = {"ок", "замечание", "ошибка"};
    return std::string(kLevels[static_cast<int>(level)]) + ": " + file + ": " + text;
}

// The file a finding is said of: one found under another case is named as it is on disk.
const std::string& ReportedFile(const Finding& finding) {
    // For FoundInOtherCase, Detail holds the name on disk and File the name that was looked for,
    // which the wording then quotes as {file}. The result refers into the finding, so the finding
    // must outlive it.
    return finding.What == Kind::FoundInOtherCase ? finding.Detail : finding.File;
}

// Prints each line as soon as it is said and keeps the two totals that CheckCommand puts in its
// closing line. The error total also decides the exit status, so a failed conversion has to go
// through Say to count.
class Report {
  public:
    void Say(Severity level, const std::string& file, const std::string& text) {
        std::cout << ReportLine(level, file, text) << '\n';
        // Ok lines are printed but enter neither total.
        if (level == Severity::Error) ++errors_;
        if (level == Severity::Warning) ++notes_;
    }
    int Errors() const { return errors_; }
    int Notes() const { return notes_; }

  private:
    int errors_ = 0;
    int notes_ = 0;
};

// Each kind's wording, in the order of Kind; {name} is filled in by Wording below.
struct WordingRow {
    Kind What;
    // May hold names in braces, including names with spaces such as {count lines}. Each must be
    // one that Wording knows; the compile-time check below looks at the order and number of rows,
    // not at these names.
    std::string_view Text;
};
// Wording reaches a row by the number of its Kind, without searching, so a row in the wrong place
// would give findings another kind's text.
constexpr WordingRow kWordings[] = {
    {Kind::BuildInterrupted,
     "сборка теста в эту папку была прервана, набор может быть неполным (завершите её: "
     "geotest-cli build --finish {folder})"},
    {Kind::BuildLeftovers,
     "прерванная сборка оставила в папке скрытые {detail}: набор цел, а их уберёт geotest-cli "
     "build --finish {folder}"},
    {Kind::NameTwins,
     "имена {detail} различаются только регистром букв или похожими русскими и латинскими "
     "буквами: программа возьмёт одно из них, а при копировании на Windows или флешку останется "
     "одно (оставьте одно, другие переименуйте или удалите)"},
    {Kind::Found, "найден"},
    {Kind::FoundInOtherCase, "найден (программа ищет «{file}», регистр букв не важен)"},
    {Kind::FolderMissing, "нет папки для этого файла (создайте её в папке теста)"},
    {Kind::FileMissing, "файла нет (положите его в эту папку под этим именем)"},
    {Kind::Unreachable, "файл недоступен (проверьте права на папки по пути к нему)"},
    {Kind::NotARegularFile,
     "это не обычный файл или его нельзя прочитать (на его месте должен быть обычный файл, "
     "доступный для чтения)"},
    {Kind::CannotOpen, "файл не открывается: {detail}"},
    {Kind::LoadFails, "программа покажет «{detail}»{picture hint}"},
    {Kind::TextInUtf8,
     "текст сохранён в UTF-8, а не в Windows-1251: программа покажет его искажённым{fix}"},
    {Kind::TextInUtf16,
     "текст сохранён в UTF-16 («Юникод» Блокнота), а не в Windows-1251: ученик увидит «яю» и "
     "непонятные знаки{fix}"},
    {Kind::TextInDamagedUtf8,
     "текст сохранён в UTF-8, и файл повреждён (лишний байт или оборванный знак): программа "
     "покажет его искажённым (откройте его, исправьте и сохраните в кодировке Windows-1251)"},
    {Kind::TextInOtherCodePage,
     "текст сохранён в кодировке {detail}, а не в Windows-1251: ученик увидит вместо русских "
     "букв непонятные знаки{fix}"},
    {Kind::TextAfterUtf8Mark,
     "текст в Windows-1251, но начинается с метки UTF-8 (BOM): ученик увидит в его начале "
     "«п»ї»{fix}"},
    {Kind::TextEmpty, "файл пуст: поле вопроса будет пустым (впишите в него текст вопроса)"},
    {Kind::TextTallerThanBox,
     "текст занимает около {count lines}, а в поле вопроса видно около {visible lines}: "
     "остальное ученик увидит, только двигая курсор"},
    {Kind::TextHiddenAfterZeroByte,
     "в строке {line} стоит нулевой байт: программа покажет текст только до него, и ученик не "
     "увидит остального ({count signs}, начиная с «{detail}»; удалите этот байт или сохраните "
     "текст заново)"},
    {Kind::TextOptionNotTickable,
     "строка {line}: вариант «{detail}» ученик отметить не сможет: флажков десять, А Б В Г Д Е "
     "Ж З И К (без Й)"},
    {Kind::TextSameAsEarlier,
     "текст слово в слово совпадает с текстом вопроса {count} (не скопирован ли вопрос по "
     "ошибке?)"},
    {Kind::PictureEmpty, "файл пуст: область картинки останется пустой"},
    {Kind::PictureCutShort,
     "файл картинки {detail} обрывается: в нём {count}% её строк, остальное ученик увидит "
     "чёрным (сохраните картинку заново или соберите тест командой geotest-cli build)"},
    {Kind::PictureLarger,
     "картинка {detail} больше области {area}: видна только её левая верхняя часть {area} "
     "(уменьшите её до {area} или соберите тест командой geotest-cli build)"},
    {Kind::PictureSmaller,
     "картинка {detail} меньше области {area}: она займёт её левый верхний угол, остальное "
     "останется цветом окна"},
    {Kind::PictureSameAsEarlier,
     "та же картинка, что у вопроса {count}: ученик увидит её в обоих вопросах (не забыли ли её "
     "заменить?)"},
    {Kind::KeyInUtf8,
     "ключ сохранён в UTF-8, а не в Windows-1251: ни одна его строка не совпадёт с буквой "
     "варианта{fix}"},
    {Kind::KeyInUtf16,
     "ключ сохранён в UTF-16 («Юникод» Блокнота), а не в Windows-1251: ни одна его строка не "
     "совпадёт с буквой варианта{fix}"},
    {Kind::KeyInDamagedUtf8,
     "ключ сохранён в UTF-8, и файл повреждён (лишний байт или оборванный знак): ни одна его "
     "строка не совпадёт с буквой варианта (впишите буквы заново и сохраните в кодировке "
     "Windows-1251)"},
    {Kind::KeyInOtherCodePage,
     "ключ сохранён в кодировке {detail}, а не в Windows-1251: ни одна его строка не совпадёт с "
     "буквой варианта{fix}"},
    {Kind::KeyAfterUtf8Mark,
     "ключ начинается с метки UTF-8 (BOM): его первая строка не совпадёт с буквой варианта{fix}"},
    {Kind::KeyLineShortI,
     "{names no option}буквы Й среди вариантов нет (после И идёт К): напишите И или К"},
    {Kind::KeyLineSpaces,
     "{names no option}лишние пробелы вокруг буквы: оставьте в строке только «{meant}»"},
    {Kind::KeyLineLatin, "{names no option}латинская буква, а нужна русская: {write Russian}"},
    {Kind::KeyLineLowerCase, "{names no option}строчная буква, а нужна заглавная: {write}"},
    {Kind::KeyLineOther,
     "{names no option}нужна одна заглавная русская буква А Б В Г Д Е Ж З И К, по одной на "
     "строке"},
    {Kind::KeyLineBlank,
     "строка {line} состоит из одних пробелов: программа её пропустит (можно удалить пробелы)"},
    {Kind::KeyLineCtrlZ,
     "строка {line}: знак Ctrl-Z (конец файла в старых редакторах) обрывает её, и программа не "
     "прочитает «{detail}»: верный ответ ученика засчитается как ошибка (удалите этот знак)"},
    {Kind::KeyLetterTwice,
     "буква {detail} стоит в {count} строках: за отмеченный вариант засчитается "
     "{count answers} (оставьте её в одной строке, если так не задумано)"},
    {Kind::KeyNamesNoOption,
     "ключ не называет ни одного варианта: любой отмеченный вариант будет ошибкой (впишите "
     "правильные буквы, по одной на строке)"},
    {Kind::KeyLinesPastTenth,
     "строки после десятой программа не читает (перенесите буквы выше или удалите лишние "
     "строки)"},
};
// Compares each row's Kind with the row's position, then the number of rows with the last kind.
// With the first two rows swapped, row 0 would hold kind 1 and the result is false at once.
// KeyLinesPastTenth stands for the end of Kind, so a kind added after it must take its place here.
constexpr bool EveryKindWorded() {
    std::size_t row = 0;
    for (const WordingRow& wording : kWordings) {
        if (static_cast<std::size_t>(wording.What) != row++) return false;
    }
    // The loop alone would accept a table whose last rows are absent; this comparison catches
    // that.
    return row == static_cast<std::size_t>(Kind::KeyLinesPastTenth) + 1;
}
static_assert(EveryKindWorded(), "kWordings: one row a Kind, in Kind's order");

// n and its noun in the form Russian gives it after n: 1, 21 ... one; 2-4, 22-24 ... few;
// 5-20, 25-30 ... many ("1 знак", "3 знака", "11 знаков").
std::string Counted(int n, const char* one, const char* few, const char* many) {
    // Two remainders are needed because the teens break the pattern of the last digit. 21 ends in
    // 1 and takes one, while 11 is turned away by lastTwo and falls to many; 22 takes few, but 12
    // and 112 both have lastTwo 12 and take many.
    const int last = n % 10, lastTwo = n % 100;
    const char* noun = last == 1 && lastTwo != 11                                 ? one
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few
                                                                                  : many;
    return std::to_string(n) + " " + noun;
}

// A finding in a teacher's words; folder is the data set's folder as the teacher named it.
// After a --fix-encoding run the hint to run it is left out: what it could convert it has.
std::string Wording(const Finding& f, const std::string& folder, bool fixed = false) {
    const std::string area =
        std::to_string(PictureAreaWidth) + "×" + std::to_string(PictureAreaHeight);
    // Used by the two write hints when Meant is empty, that is, when the finding suggests no
    // particular letter.
    const std::string anyLetter = "напишите одну из А Б В Г Д Е Ж З И К";
    // Turns a name from between the braces into its text for this finding. It captures by
    // reference, which holds because it is called only before Wording returns.
    const auto value = [&](std::string_view name) -> std::string {
        if (name == "folder") return folder;
        if (name == "file") return f.File;
        if (name == "detail") return f.Detail;
        if (name == "meant") return f.Meant;
        if (name == "line") return std::to_string(f.Line);
        if (name == "count") return std::to_string(f.Count);
        // After «около» Russian needs the genitive, so the few form is the same as the many form
        // here: «около 21 строки», but «около 3 строк» and «около 11 строк».
        if (name == "count lines") return Counted(f.Count, "строки", "строк", "строк");
        if (name == "count signs") return Counted(f.Count, "знак", "знака", "знаков");
        if (name == "count answers")
            return Counted(f.Count, "правильный ответ", "правильных ответа", "правильных ответов");
        if (name == "area") return area;
        if (name == "visible lines") return std::to_string(QuestionBoxVisibleLines);
        if (name == "fix") return fixed ? "" : " (исправить: geotest-cli check --fix-encoding)";
        // The shared opening of the key-line messages: it quotes the line's number and content,
        // and each row adds its own reason after the colon.
        if (name == "names no option")
            return "строка " + std::to_string(f.Line) + " «" + f.Detail +
                   "» не называет ни одного варианта: ";
        // The advice to save as BMP or rebuild makes sense for pictures only, so other files get
        // nothing. The slash keeps out a folder whose name merely begins like PictureFolder.
        if (name == "picture hint")
            return f.File.starts_with(std::string(PictureFolder) + "/")
                       ? " (сохраните картинку заново как BMP или соберите тест командой "
                         "geotest-cli build)"
                       : "";
        if (name == "write Russian")
            return f.Meant.empty() ? anyLetter : "напишите русскую «" + f.Meant + "»";
        if (name == "write") return f.Meant.empty() ? anyLetter : "напишите «" + f.Meant + "»";
        // An unknown name goes out in its braces, so a misspelt one shows up in the message
        // instead of vanishing.
        return "{" + std::string(name) + "}";
    };
    const std::string_view text = kWordings[static_cast<std::size_t>(f.What)].Text;
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // With no opening brace, close becomes npos as well, so the one test below covers both the
        // end of the names and a brace never closed; either way the rest is copied as it stands.
        const std::size_t close = open == text.npos ? open : text.find('}', open);
        if (close == text.npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        out += value(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out;
}

// A free name for the backup of original: NAME.bak, or NAME.bak.2, .3, ... when an older backup
// of other bytes holds it. One holding these very bytes (a run cut off before its rename) serves.
fs::path BackupFor(const fs::path& original, const std::string& bytes, bool& present) {
    // Has no upper limit: it ends at the first name that is free or already holds the same bytes.
    // With other contents in .bak and .bak.2, the result is .bak.3.
    for (int n = 1;; ++n) {
        const fs::path backup = Beside(original, n == 1 ? ".bak" : ".bak." + std::to_string(n));
        std::error_code ec;
        // symlink_status looks at the link itself, so a link pointing nowhere still counts as a
        // taken name and no backup is written through it.
        if (!fs::exists(fs::symlink_status(backup, ec))) {
            present = false;
            return backup;
        }
        // A taken name that cannot be read is passed over just like one with other bytes, and the
        // next number is tried.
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
        // The caller prints ec as the reason for the failure, so a failed read has to set it here.
        ec = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    bool present = false;
    const fs::path backup = BackupFor(original, *bytes, present);
    // A backup that failed midway is removed, so that no partial copy passes for the original. The
    // removal has its own error code, which leaves the reason for the failed write in ec.
    if (!present && !WriteFlushed(backup, *bytes, ec)) {
        std::error_code ignored;
        fs::remove(backup, ignored);
        return std::nullopt;
    }
    // The backup is the teacher's as the file was, with its rights: root converting a key only
    // its owner may read makes no copy that everyone may.
    if (!present) {
        KeepOwner(original, backup);
        std::error_code ignored;
        fs::permissions(backup, fs::status(original, ignored).permissions(), ignored);
    }
    // Comes last, when the old bytes are already held in the backup. If the replacement fails the
    // backup stays, and a later run over the unchanged file finds the same bytes there and uses it
    // again.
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
    // A path that does not resolve is passed over without a word here; CheckCommand runs the full
    // check afterwards, and that has its own kinds for missing and unreachable files.
    if (resolved.HostError != 0) return;
    std::error_code ec;
    // Follows links to the real file, so the backup and the replacement land beside it and the
    // link itself is not overwritten.
    const fs::path original = fs::canonical(FsPath(resolved.HostPath), ec);
    if (ec) return;
    // What a run cut off before its rename left beside the file.
    fs::remove(Beside(original, ".new"), ec);
    ReadOnlyFile probe;
    FileError error;
    // The read below takes at most MemoCapacity bytes. A longer file would be judged and converted
    // from its beginning alone, and the rewrite would lose the rest, so it is left as it is.
    if (!probe.OpenHost(HostPathOf(original), error) || probe.Size() > MemoCapacity) return;
    probe.Close();
    const std::string bytes = ReadFilePrefix(HostPathOf(original), MemoCapacity);
    const SavedAs saved = key ? check::KeySavedAs(bytes) : check::TextSavedAs(bytes);
    // Windows-1251 needs no work, and damaged UTF-8 cannot be converted faithfully; the wording
    // for that kind asks the teacher to mend the file by hand.
    if (saved == SavedAs::Windows1251 || saved == SavedAs::DamagedUtf8) return;
    std::string converted, utf8;
    // Run only for its verdict, as utf8 is not used afterwards. It tells broken UTF-16 apart from
    // sound text with characters Windows-1251 lacks, so that the teacher reads the right reason.
    if (saved == SavedAs::Utf16 && !Utf16ToUtf8(bytes, utf8)) {
        report.Say(Severity::Error, name, "не переписан: в нём неверные знаки UTF-16");
        return;
    }
    if (!ToWindows1251(bytes, saved, converted)) {
        report.Say(Severity::Error, name,
                   "не переписан: в нём есть знаки, которых нет в Windows-1251");
        return;
    }
    // Asked for explicitly because putting a new file in place by renaming depends on the folder's
    // rights, and a file marked read-only could be replaced all the same.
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
    // Reported as Ok, so a successful conversion adds to neither total. The backup is named
    // without its folder, since it lies beside the file.
    report.Say(
        Severity::Ok, name,
        "переписан в Windows-1251, прежний файл сохранён как " + HostPathOf(backup->filename()));
}

}  // namespace

// Leaves fixed at its default, so the hint to run --fix-encoding stays in the text.
std::string CheckWording(const Finding& finding, const std::string& folder) {
    return Wording(finding, folder);
}

// The line comes without a line break; the caller adds its own.
std::string CheckLine(const Finding& finding, const std::string& folder) {
    return ReportLine(finding.Level, ReportedFile(finding), Wording(finding, folder));
}

// Prints the errors alone, indented, and returns how many there were. The folder only fills in the
// hints and does not choose what is checked, because CheckDataSet takes no folder.
int PrintDataSetErrors(const std::string& folder) {
    int errors = 0;
    for (const Finding& finding : check::CheckDataSet()) {
        if (finding.Level != Severity::Error) continue;
        std::cout << "  ошибка: " << finding.File << ": " << Wording(finding, folder) << '\n';
        ++errors;
    }
    return errors;
}

// Converts first if asked, then checks, so the findings describe the files as the conversion left
// them. Returns 0 when no error was reported, 1 when there was one, 2 when the folder cannot be
// opened, and the status set by ParseArguments when the arguments end the command.
int CheckCommand(const Args& args) {
    int status = 0;
    const auto line = ParseArguments(args, "check", {{"--fix-encoding"}, {}, 1}, status);
    if (!line) return status;
    const bool fix = line->Has("--fix-encoding");
    const std::optional<std::string> dir =
        line->Plain.empty() ? std::nullopt : std::optional<std::string>(line->Plain[0]);
    std::string why;
    // Must come before the lock and the check: the lock is taken on ".", and CheckDataSet is given
    // no path. Without a folder argument the command works where it was started.
    if (dir && !EnterFolder(*dir, why)) {
        std::cerr << "geotest-cli check: не удаётся открыть папку «" << *dir << "»: " << why
                  << '\n';
        return 2;
    }
    Report report;
    if (fix) {
        // One writer at a time in a data set, build included.
        bool busy = false;
        // Held until the end of the fix block, thus over all the conversions but not over the
        // check that follows. On failure busy tells another command at work from a folder that
        // cannot be locked, and the message differs accordingly.
        const std::optional<FolderLock> lock = FolderLock::TryHold(".", busy);
        if (!lock) {
            // Counts as an error, so the exit status is 1 even if the data set has no errors of
            // its own; the check still runs.
            report.Say(Severity::Error, ".",
                       busy ? "файлы не переписаны: в эту папку сейчас пишет другая команда "
                              "(build или check --fix-encoding): дождитесь её конца и повторите"
                            : "файлы не переписаны: папку нельзя занять для записи");
        } else {
            // Questions are numbered from 1 to QuestionCount inclusive. A file that cannot be
            // converted does not stop the loop, so the others still get their turn.
            for (int n = 1; n <= QuestionCount; ++n) {
                FixEncoding(report, QuestionTextPath(n), false);
                FixEncoding(report, AnswerKeyPath(n), true);
            }
        }
    }
    for (const Finding& finding : check::CheckDataSet())
        report.Say(finding.Level, ReportedFile(finding), Wording(finding, dir.value_or("."), fix));
    // The totals include conversion failures as well as findings. Notes are shown but change
    // neither the verdict nor the exit status.
    std::cout << "Итог: ошибок " << report.Errors() << ", замечаний " << report.Notes() << ". "
              << (report.Errors() == 0 ? "Тест можно проводить."
                                       : "Тест проводить нельзя, пока ошибки не исправлены.")
              << '\n';
    return report.Errors() == 0 ? 0 : 1;
}

}  // namespace geotest::cli
