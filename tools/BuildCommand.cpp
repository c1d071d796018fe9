// geotest-cli build: a whole data set from one UTF-8 source file and a folder of pictures.
// Steps: parse the source and decode every picture (nothing written yet) → take the output
// folder's lock and finish any build that was interrupted there → write the new set beside the
// old one → swap it in (FolderSwap: old or new whole at every moment).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "check/Check.h"
#include "engine/Engine.h"
#include "platform/Cp1251.h"
#include "platform/FileWrites.h"
#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "tools/Arguments.h"
#include "tools/Cli.h"
#include "tools/Console.h"
#include "tools/PictureNames.h"
#include "tools/SourceFile.h"
#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

namespace fs = std::filesystem;

// How long a build waits for another one into the same folder before giving up.
constexpr auto kLockWait = std::chrono::seconds(5);

// A data file's path in the data set: "Question/Question 3.txt" for QuestionTextPath(3).
fs::path InDataSet(const fs::path& root, const std::string& formed) {
    return root / FsPath(ShownDataSetPath(formed));
}

// The lines as a text file of the data set holds them (CR LF after each).
std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Whether the data set's folders found in a folder are all three, a whole set.
bool IsWholeSet(const std::vector<fs::path>& folders) {
    std::set<std::u32string> kinds;
    for (const fs::path& folder : folders) kinds.insert(FoldedName(HostPathOf(folder.filename())));
    return kinds.size() == DataSetFolderNames.size();
}

// Whether file lies somewhere inside folder (both may be relative; links are followed).
bool Inside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    std::string root = HostPathOf(fs::weakly_canonical(fs::absolute(folder, ec), ec));
    std::string path = HostPathOf(fs::weakly_canonical(fs::absolute(file, ec), ec));
#ifdef _WIN32
    for (std::string* text : {&root, &path}) {  // Windows' names match in any case
        for (char& c : *text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
#endif
    const fs::path relative = FsPath(path).lexically_relative(FsPath(root));
    return !relative.empty() && *relative.begin() != "..";
}

void SayError(const std::string& source, int line, const std::string& what, bool warning = false) {
    std::cout << (warning ? "замечание: " : "ошибка: ") << source;
    if (line > 0) std::cout << ", строка " << line;
    std::cout << ": " << what << '\n';
}

struct BuildArgs {
    bool Force = false;
    bool FinishOnly = false;
    std::string Source;  // empty with FinishOnly
    std::string Target;
};

// The arguments, or nothing with status set to the exit status (usage printed).
std::optional<BuildArgs> ParseBuildArgs(const Args& args, int& status) {
    const auto line = ParseArguments(args, "build", {{"--force", "--finish"}, {}, 2}, status);
    if (!line) return std::nullopt;
    BuildArgs out;
    out.Force = line->Has("--force");
    out.FinishOnly = line->Has("--finish");
    const std::size_t wanted = out.FinishOnly ? 1u : 2u;
    if (line->Plain.size() > wanted) {
        status = ExtraArgument("build", line->Plain[wanted]);
        return std::nullopt;
    }
    if (line->Plain.size() != wanted) {
        status = UsageError("build", out.FinishOnly
                                         ? "укажите папку набора, сборку в которую нужно завершить"
                                         : "укажите исходный файл и папку набора");
        return std::nullopt;
    }
    out.Target = line->Plain.back();
    if (!out.FinishOnly) out.Source = line->Plain.front();
    return out;
}

// The output folder held for this build alone, or nothing after waiting a while for another.
// Nothing (said) when another build holds it past the wait, or it cannot be locked at all;
// nothing (unsaid) when interrupted while waiting.
std::optional<FolderLock> HoldTarget(const std::string& shown, const fs::path& target,
                                     const InterruptCatcher* interrupts = nullptr) {
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (bool said = false;; said = true) {
        bool busy = false;
        if (auto lock = FolderLock::TryHold(target, busy)) return lock;
        if (interrupts && interrupts->Interrupted()) return std::nullopt;
        if (busy && !said) {
            std::cout << "Папка " << shown << " занята другой командой build: жду её конца…"
                      << std::endl;  // shown now, not after the wait
        }
        if (!busy) {
            std::cout << "ошибка: в папку " << shown << " нельзя записать (это не папка или нет "
                      << "прав на неё): ничего не записано\n";
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= until) {
            std::cout << "ошибка: в папку " << shown
                      << " сейчас собирает тест другая команда build: дождитесь её конца и "
                         "повторите (ничего не записано)\n";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

std::string TimeTaken(std::chrono::milliseconds taken) {
    const auto tenths = taken.count() / 100;
    if (tenths <= 10) return "";
    return " за " + std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " с";
}

namespace {

// «Рисунки: 7 из 15…» on standard error, rewritten in place, when it is a terminal (a pipe or a
// file gets nothing); at the end the time taken, when it was over a second.
class PictureProgress {
  public:
    explicit PictureProgress(std::size_t total)
        : total_(total), shown_(total > 0 && StandardErrorIsTerminal()) {
        Show();
    }
    // One more picture read (from any thread).
    void Done() {
        const std::lock_guard<std::mutex> hold(lock_);
        ++done_;
        Show();
    }
    ~PictureProgress() {
        if (!shown_) return;
        std::cerr << TimeTaken(std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start_))
                  << std::endl;
    }

  private:
    void Show() {
        if (!shown_) return;
        std::cerr << "\rРисунки: " << done_ << " из " << total_ << (done_ < total_ ? "…" : ".")
                  << std::flush;
    }
    const std::size_t total_;
    const bool shown_;
    std::size_t done_ = 0;
    std::mutex lock_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// How many pictures are read at once: one a core (GEOTEST_BUILD_THREADS may set fewer).
unsigned PictureThreads(std::size_t pictures) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (const char* set = std::getenv("GEOTEST_BUILD_THREADS")) {
        threads = static_cast<unsigned>(std::clamp(std::atoi(set), 1, 64));
    }
    return static_cast<unsigned>(
        std::min<std::size_t>(threads, std::max<std::size_t>(pictures, 1)));
}

// Every picture the questions name, decoded and fitted, several at once (each thread holds one
// photo at a time); errors for those that fail, in the questions' order whatever finished first.
std::vector<TBitmap> ReadPictures(const std::vector<fs::path>& files,
                                  const std::vector<SourceQuestion>& questions,
                                  std::vector<SourceError>& errors) {
    std::vector<TBitmap> pictures(questions.size());
    std::vector<std::string> why(questions.size());
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (!files[i].empty()) named.push_back(i);
    std::atomic<std::size_t> next{0};
    {
        PictureProgress progress(named.size());
        const auto read = [&] {
            PictureFileReader reader;  // kept from one photo to the next
            for (std::size_t k = next++; k < named.size(); k = next++) {
                const std::size_t i = named[k];
                reader.Import(files[i], pictures[i], why[i]);
                progress.Done();
            }
        };
        std::vector<std::thread> helpers;
        const unsigned threads = PictureThreads(named.size());
        for (unsigned t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(read);
            } catch (const std::system_error&) {
                break;  // no room for another thread (a memory limit): those started do it all
            }
        }
        read();
        for (std::thread& helper : helpers) helper.join();
        // Several photos at once may be what ran out of memory: one that failed beside others
        // is read again alone (a file that cannot be used fails again, with the same reason).
        if (!helpers.empty()) {
            PictureFileReader reader;
            for (const std::size_t i : named)
                if (pictures[i].Width == 0) reader.Import(files[i], pictures[i], why[i]);
        }
    }
    for (const std::size_t i : named) {
        if (pictures[i].Width == 0)
            errors.push_back(
                {questions[i].PictureLine, "рисунок «" + questions[i].Picture + "»: " + why[i]});
    }
    return pictures;
}

// Each question's picture file, found as the teacher means its name (PictureNames.h): a name
// found only with letter case or composition ignored is a warning naming the file, two such
// files an error; a file named by two questions is a warning.
std::vector<fs::path> FindPictures(const fs::path& source,
                                   const std::vector<SourceQuestion>& questions,
                                   std::vector<SourceError>& errors) {
    std::vector<fs::path> files(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const SourceQuestion& q = questions[i];
        if (q.Picture.empty()) continue;
        const PictureLookup found = FindPicture(source.parent_path(), q.Picture);
        files[i] = found.File;
        const std::string named = "рисунок «" + q.Picture + "»";
        if (!found.Twins.empty()) {
            std::string names;
            for (const std::string& twin : found.Twins)
                names += (names.empty() ? "«" : ", «") + twin + "»";
            errors.push_back({q.PictureLine, named + ": подходят файлы " + names +
                                                 ", имена которых различаются только регистром "
                                                 "букв или записью знаков: оставьте один или "
                                                 "напишите имя в точности"});
            files[i].clear();
            continue;
        }
        if (!found.FoundAs.empty()) {
            errors.push_back({q.PictureLine,
                              named + " взят из файла «" + found.FoundAs +
                                  "»: имя записано иначе (регистр букв или запись знаков), и на "
                                  "другом компьютере файл может не найтись: исправьте имя",
                              true});
        }
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code ec;
            if (files[j].empty() || !fs::equivalent(files[i], files[j], ec)) continue;
            errors.push_back({q.PictureLine,
                              named + " — тот же файл, что у вопроса " + std::to_string(j + 1) +
                                  ": ученик увидит одну картинку в двух вопросах (не забыли ли "
                                  "её заменить?)",
                              true});
            break;
        }
    }
    return files;
}

// Errors for the source or a picture lying inside a folder the build would replace.
void RefuseFilesInReplacedFolders(const BuildArgs& args, const std::vector<fs::path>& replaced,
                                  const std::vector<SourceQuestion>& questions,
                                  const std::vector<fs::path>& pictures,
                                  std::vector<SourceError>& errors) {
    const fs::path source = FsPath(args.Source);
    for (const fs::path& folder : replaced) {
        const std::string shown =
            args.Target + "/" + HostPathOf(folder.filename()) + ", которую сборка заменит";
        if (Inside(folder, source))
            errors.push_back({0, "файл лежит в папке " + shown + ": перенесите его оттуда"});
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const SourceQuestion& q = questions[i];
            std::error_code ec;
            if (!pictures[i].empty() && fs::exists(pictures[i], ec) && Inside(folder, pictures[i]))
                errors.push_back({q.PictureLine, "рисунок «" + q.Picture + "» лежит в папке " +
                                                     shown + ": перенесите его оттуда"});
        }
    }
}

// Errors for what a replaced folder holds besides the set's own files (a photo, notes, old keys),
// and for a plain file standing where a data set folder goes: --force replaces the set, and the
// replaced folders are deleted whole after the swap.
void RefuseOthersFilesInReplacedFolders(const BuildArgs& args,
                                        const std::vector<fs::path>& replaced,
                                        std::vector<SourceError>& errors) {
    std::set<std::u32string> setFiles;  // "question/question 1.txt", folded as names are matched
    for (int n = 1; n <= QuestionCount; ++n) {
        for (const std::string& formed : {QuestionTextPath(n), PicturePath(n), AnswerKeyPath(n)})
            setFiles.insert(FoldedName(ShownDataSetPath(formed)));
    }
    for (const fs::path& folder : replaced) {
        const std::string name = HostPathOf(folder.filename());
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(folder, ec))) {
            errors.push_back({0, "в папке " + args.Target + " лежит «" + name +
                                     "», а не папка набора: сборка заменила бы это (переименуйте "
                                     "или перенесите его)"});
            continue;
        }
        std::vector<std::string> others;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = HostPathOf(it->path().filename());
            std::error_code typeError;
            if (!it->is_regular_file(typeError) ||
                !setFiles.contains(FoldedName(name + "/" + entry)))
                others.push_back(entry);
        }
        if (others.empty()) continue;
        std::sort(others.begin(), others.end());
        std::string list;
        for (const std::string& other : others) list += (list.empty() ? "«" : ", «") + other + "»";
        errors.push_back({0, "в папке " + args.Target + "/" + name +
                                 " есть то, что не входит в набор: " + list +
                                 "; сборка удалила бы это вместе с папкой (перенесите оттуда)"});
    }
}

// The new set written into the staging folder, every file flushed to disk; stops early (false,
// ec clear) on an interruption.
bool WriteDataSet(const fs::path& staging, const std::vector<SourceQuestion>& questions,
                  const std::vector<TBitmap>& pictures, const InterruptCatcher& interrupts,
                  std::error_code& ec) {
    for (const std::string_view folder : DataSetFolderNames) {
        if (!fs::create_directories(staging / FsPath(std::string(folder)), ec)) return false;
    }
    for (int n = 1; n <= QuestionCount; ++n) {
        const SourceQuestion& q = questions[static_cast<std::size_t>(n - 1)];
        const std::pair<std::string, std::string> files[] = {
            {QuestionTextPath(n), CrLfLines(q.Text)},
            {PicturePath(n), DataSetBitmap(pictures[static_cast<std::size_t>(n - 1)])},
            {AnswerKeyPath(n), CrLfLines(q.Letters)},
        };
        for (const auto& [formed, bytes] : files) {
            if (interrupts.Interrupted()) return false;
            const fs::path file = InDataSet(staging, formed);
            if (!WriteFlushed(file, bytes, ec)) return false;
        }
    }
    for (const std::string_view folder : DataSetFolderNames)
        FlushToDisk(staging / FsPath(std::string(folder)));
    return !interrupts.Interrupted();
}

// ": " and the failure in the user's words, or nothing when there is none.
std::string FailureSuffix(const std::error_code& ec) {
    return ec ? ": " + FailureText(ec) : std::string();
}

// Whether the set written into staging passes check, before it replaces anything: a finding the
// check would make after the swap (a text the question box cannot hold, say) would otherwise
// leave the teacher with a new set that cannot be given instead of the old one that could. Its
// errors are said, each with its question's line.
bool StagedSetPasses(const BuildArgs& args, const std::vector<SourceQuestion>& questions,
                     const fs::path& staging) {
    const std::optional<std::vector<check::Finding>> findings = check::CheckDataSetIn(staging);
    if (!findings) {
        SayError(args.Source, 0, "не удалось проверить собранный набор перед заменой");
        return false;
    }
    bool passes = true;
    for (const check::Finding& finding : *findings) {
        if (finding.Level != check::Severity::Error) continue;
        int line = 0;
        for (int n = 1; n <= QuestionCount; ++n) {
            for (const std::string& formed :
                 {QuestionTextPath(n), PicturePath(n), AnswerKeyPath(n)})
                if (check::ShownPath(formed) == finding.File)
                    line = questions[static_cast<std::size_t>(n - 1)].Line;
        }
        SayError(args.Source, line,
                 "в наборе " + finding.File + ": " + CheckWording(finding, args.Target));
        passes = false;
    }
    return passes;
}

// Why the set just swapped into target cannot be reached (a USB stick pulled out), or nothing.
std::optional<std::error_code> SetGone(const fs::path& target) {
    for (const std::string_view folder : DataSetFolderNames) {
        std::error_code ec;
        const fs::file_status status = fs::status(target / FsPath(std::string(folder)), ec);
        if (ec) return ec;
        if (!fs::is_directory(status))
            return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return std::nullopt;
}

// Completes what an interrupted build left in target; false (said) when it cannot.
bool FinishInterrupted(const BuildArgs& args, const fs::path& target) {
    bool swapped = false;
    std::error_code ec;
    if (!FinishSwap(target, swapped, ec)) {
        std::cout << "ошибка: не удалось завершить прерванную сборку в " << args.Target
                  << FailureSuffix(ec) << '\n';
        return false;
    }
    if (swapped)
        std::cout << "Прерванная сборка в " << args.Target
                  << " завершена: в папке набор, который тогда собирался.\n";
    return true;
}

// True, said, when folders already in target stop a build without --force: a set, or folders
// of the set's names that are not one.
bool FoldersInTheWay(const BuildArgs& args, const std::vector<fs::path>& existing) {
    if (existing.empty() || args.Force) return false;
    if (IsWholeSet(existing)) {
        std::cout << "ошибка: в папке " << args.Target << " уже есть набор ("
                  << HostPathOf(existing.front().filename())
                  << "): ничего не записано (добавьте --force, чтобы заменить его)\n";
        return true;
    }
    // A teacher's own folder of pictures named "Pic" beside the source, say.
    std::string names;
    for (const fs::path& folder : existing)
        names += (names.empty() ? "«" : ", «") + HostPathOf(folder.filename()) + "»";
    std::cout << "ошибка: в папке " << args.Target << " есть " << names
              << ", но это не набор (в наборе три папки: Question, Pic и Answer), а сборка "
                 "записала бы на это место свою: переименуйте или перенесите это, или соберите "
                 "тест в другую папку (ничего не записано)\n";
    return true;
}

// Says the source's errors and warnings in line order (those of no line last); true when
// there are only warnings.
bool SayErrors(const BuildArgs& args, std::vector<SourceError>& errors) {
    std::stable_sort(errors.begin(), errors.end(), [](const SourceError& a, const SourceError& b) {
        return (a.Line == 0 ? INT_MAX : a.Line) < (b.Line == 0 ? INT_MAX : b.Line);
    });
    for (const SourceError& e : errors) SayError(args.Source, e.Line, e.What, e.Warning);
    return std::none_of(errors.begin(), errors.end(),
                        [](const SourceError& e) { return !e.Warning; });
}

// Makes target where it is missing (created then says so); false, said, when it cannot be.
bool MakeTarget(const BuildArgs& args, const fs::path& target, bool& created) {
    std::error_code ec, absent;
    created = fs::create_directories(target, ec);
    if (!ec || fs::exists(fs::symlink_status(target, absent))) return true;
    // A name the file system cannot hold (a ":" on a USB stick), a read-only medium, no rights.
    std::cout << "ошибка: не удалось создать папку " << args.Target << ": "
              << FailureText(ec, target) << " (ничего не записано)\n";
    return false;
}

// After the swap: true, said, when the new set cannot be checked (the build was interrupted,
// or the folder went away with the medium).
bool SaidSwappedButNotChecked(const BuildArgs& args, const fs::path& target,
                              const InterruptCatcher& interrupts) {
    if (interrupts.Interrupted()) {
        std::cout << "Сборка прервана, когда набор уже был заменён: тест собран в " << args.Target
                  << ", но не проверен.\n";
        return true;
    }
    if (const std::optional<std::error_code> gone = SetGone(target)) {
        std::cout << "Набор в " << args.Target
                  << " заменён новым (он проверен до замены), но папка сразу после этого стала "
                     "недоступна: "
                  << FailureText(*gone)
                  << ". Если флешку вынули, вставьте её снова и проверьте набор: geotest-cli "
                     "check "
                  << args.Target << '\n';
        return true;
    }
    return false;
}

// A set written but not swapped in is taken away whole.
void DropStaging(const fs::path& target) {
    std::error_code ignored;
    fs::remove_all(SwapStaging(target), ignored);
}

// The source read and parsed, its pictures found and read, with every error found so far.
struct ReadSource {
    std::vector<SourceQuestion> Questions;
    std::vector<SourceError> Errors;
    std::vector<fs::path> Files;
    std::vector<TBitmap> Pictures;
};
std::optional<ReadSource> ReadTheSource(const BuildArgs& args) {
    const fs::path source = FsPath(args.Source);
    const auto bytes = ReadWholeFile(source);
    if (!bytes) {
        SayError(args.Source, 0, "файл не читается или его нет");
        return std::nullopt;
    }
    ReadSource read;
    read.Errors = ParseSource(*bytes, read.Questions);
    read.Files = FindPictures(source, read.Questions, read.Errors);
    read.Pictures = ReadPictures(read.Files, read.Questions, read.Errors);
    return read;
}

int Build(const BuildArgs& args) {
    const fs::path target = FsPath(args.Target);
    std::optional<ReadSource> read = ReadTheSource(args);
    if (!read) return 1;
    auto& [questions, errors, files, pictures] = *read;

    // From the first write on, Ctrl-C and the like stop the build where it leaves the old set or
    // the new one whole and nothing else behind.
    InterruptCatcher interrupts;
    std::error_code ec;
    bool created = false;
    if (!MakeTarget(args, target, created)) return 1;
    std::optional<FolderLock> lock = HoldTarget(args.Target, target, &interrupts);
    const auto giveUp = [&](int status) {
        lock.reset();                         // on Windows, a file in the folder
        if (created) fs::remove(target, ec);  // only while still empty
        if (interrupts.Interrupted()) interrupts.EndAsInterrupted();
        return status;
    };
    const auto stopNow = [&](const std::string& left) {
        std::cout << "Сборка прервана: " << left << ".\n";
        return giveUp(1);
    };
    const std::string untouched = "в папке " + args.Target + " ничего не изменено";
    if (interrupts.Interrupted()) return stopNow(untouched);
    if (!lock) return giveUp(1);
    if (!FinishInterrupted(args, target)) return giveUp(1);
    std::error_code listing;
    const std::vector<std::string> old = DataSetFoldersIn(target, listing);
    std::vector<fs::path> existing;
    for (const std::string& name : old) existing.push_back(target / FsPath(name));
    if (FoldersInTheWay(args, existing)) return giveUp(1);
    RefuseFilesInReplacedFolders(args, existing, questions, files, errors);
    RefuseOthersFilesInReplacedFolders(args, existing, errors);
    const auto notBuilt = [&] {
        std::cout << "Тест не собран: исправьте ошибки в " << args.Source << " (в папке "
                  << args.Target << " ничего не изменено).\n";
        return giveUp(1);
    };
    if (!SayErrors(args, errors)) return notBuilt();

    const std::vector<std::string> fresh(DataSetFolderNames.begin(), DataSetFolderNames.end());
    bool written = WriteDataSet(SwapStaging(target), questions, pictures, interrupts, ec);
    if (written && !StagedSetPasses(args, questions, SwapStaging(target))) {
        DropStaging(target);
        return notBuilt();
    }
    written = written && SwapFolders(target, old, fresh, ec);
    if (!written) {
        DropStaging(target);
        if (interrupts.Interrupted()) return stopNow(untouched);
        std::cout << "ошибка: не удалось записать тест в " << args.Target << FailureSuffix(ec)
                  << (existing.empty() ? " (ничего не записано)\n"
                                       : " (прежний набор не тронут)\n");
        return giveUp(1);
    }
    if (SaidSwappedButNotChecked(args, target, interrupts)) return giveUp(1);
    std::cout << "Тест собран в " << args.Target << ". Проверка:\n";
    const int status = CheckCommand({args.Target});
    return giveUp(status);
}

int Finish(const BuildArgs& args) {
    const fs::path target = FsPath(args.Target);
    std::error_code ec;
    if (!fs::is_directory(target, ec)) {
        std::cout << "ошибка: папки " << args.Target << " нет\n";
        return 1;
    }
    const std::optional<FolderLock> lock = HoldTarget(args.Target, target);
    if (!lock) return 1;
    if (!FinishInterrupted(args, target)) return 1;
    std::cout << "Проверка " << args.Target << ":\n";
    return CheckCommand({args.Target});
}

}  // namespace

int BuildCommand(const Args& args) {
    int status = 0;
    const std::optional<BuildArgs> parsed = ParseBuildArgs(args, status);
    if (!parsed) return status;
    return parsed->FinishOnly ? Finish(*parsed) : Build(*parsed);
}

}  // namespace geotest::cli
