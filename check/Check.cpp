#include "check/Check.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/Engine.h"
#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FolderSwap.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "platform/RussianCodePages.h"
#include "platform/TextFile.h"

namespace geotest::check {
namespace {

// The question box at its design size holds lines of about 45 characters.
constexpr std::size_t kCharsPerLine = 45;

class Findings {
  public:
    explicit Findings(std::string file) : file_(std::move(file)) {}
    Finding& Add(Severity level, Kind what, std::string detail = {}) {
        list_.push_back(Finding{file_, level, what, std::move(detail), 0, 0, {}});
        return list_.back();
    }
    std::vector<Finding> Take() { return std::move(list_); }

  private:
    std::string file_;
    std::vector<Finding> list_;
};

// The message the error box would show for a load's failure.
std::string BoxMessage(const Failure& failure) {
    return Cp1251ToUtf8(ErrorReportText(failure.what()));
}

// Finds a data file as the program would from here (the set's folder, the current one, taken
// once a check); says it is there (and under which name) or what is wrong. Returns it open when
// it can be opened, to be read as the program reads it.
std::optional<ReadOnlyFile> Find(Findings& out, const std::string& formed,
                                 const std::string& here) {
    const ResolvedPath resolved = ResolveFormedPathIn(here, formed);
    if (resolved.HostError != 0) {
        out.Add(Severity::Error,
                resolved.ErrorKind == FileErrorKind::PathNotFound ? Kind::FolderMissing
                : resolved.ErrorKind == FileErrorKind::NotFound   ? Kind::FileMissing
                                                                  : Kind::Unreachable);
        return std::nullopt;
    }
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(resolved.HostPath, error)) {
        if (error.Kind == FileErrorKind::AccessDenied) {
            out.Add(Severity::Error, Kind::NotARegularFile);
        } else {
            out.Add(Severity::Error, Kind::CannotOpen,
                    Cp1251ToUtf8(HostErrorText(error.HostError)));
        }
        return std::nullopt;
    }
    const std::string onDisk = RelativeToFolder(resolved.HostPath, here);
    if (onDisk == ShownPath(formed)) {
        out.Add(Severity::Ok, Kind::Found);
    } else {
        out.Add(Severity::Ok, Kind::FoundInOtherCase, onDisk);
    }
    return file;
}

// The findings' kinds for a text or for a key not saved in Windows-1251.
struct SavedAsKinds {
    Kind Utf8, Utf16, DamagedUtf8, OtherCodePage, AfterMark;
};
constexpr SavedAsKinds kTextSavedAs = {Kind::TextInUtf8, Kind::TextInUtf16, Kind::TextInDamagedUtf8,
                                       Kind::TextInOtherCodePage, Kind::TextAfterUtf8Mark};
constexpr SavedAsKinds kKeySavedAs = {Kind::KeyInUtf8, Kind::KeyInUtf16, Kind::KeyInDamagedUtf8,
                                      Kind::KeyInOtherCodePage, Kind::KeyAfterUtf8Mark};

// The finding (its kind and detail) for bytes not saved as meant, or nothing.
std::optional<std::pair<Kind, std::string>> SavedAsFinding(SavedAs saved,
                                                           const SavedAsKinds& kinds) {
    switch (saved) {
        case SavedAs::Utf8:
            return std::pair{kinds.Utf8, std::string()};
        case SavedAs::Utf16:
            return std::pair{kinds.Utf16, std::string()};
        case SavedAs::DamagedUtf8:
            return std::pair{kinds.DamagedUtf8, std::string()};
        case SavedAs::Koi8r:
            return std::pair{kinds.OtherCodePage, std::string("KOI8-R")};
        case SavedAs::Cp866:
            return std::pair{kinds.OtherCodePage, std::string("CP866")};
        case SavedAs::Windows1251AfterUtf8Mark:
            return std::pair{kinds.AfterMark, std::string()};
        case SavedAs::Windows1251:
            break;
    }
    return std::nullopt;
}

// The program reads a question text up to its first zero byte. Where text follows it, the line
// the zero byte stands on and what the pupil will not see.
struct Hidden {
    int Line = 0;
    std::string Text;  // Windows-1251, zero bytes left out
};

std::optional<Hidden> HiddenAfterZeroByte(std::string_view bytes) {
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos) return std::nullopt;
    Hidden hidden;
    for (const char c : bytes.substr(zero))
        if (c != '\0') hidden.Text += c;
    if (hidden.Text.empty()) return std::nullopt;
    // The question box's line rules: CR LF, a lone LF and a lone CR each end a line.
    hidden.Line = 1;
    for (std::size_t i = 0; i < zero; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == zero || bytes[i + 1] != '\n')))
            ++hidden.Line;
    }
    return hidden;
}

// How a hidden or skipped text is shown to a teacher: its first line, at most this many
// characters of it.
constexpr std::size_t kShownStart = 40;

std::string StartOf(const std::string& text) {
    const std::size_t from = std::min(text.find_first_not_of("\r\n"), text.size());
    std::string start = text.substr(from, text.find_first_of("\r\n", from) - from);
    if (start.size() > kShownStart) return Cp1251ToUtf8(start.substr(0, kShownStart)) + "…";
    return Cp1251ToUtf8(start);
}

// A picture file's size and some bytes from its middle (a bitmap's middle rows, where two
// pictures most likely differ), to pass over most pairs without reading both files through.
struct PictureSample {
    int Question = 0;
    std::string HostPath;
    bool Read = false;  // false: the sample tells nothing, the files are compared
    std::uint64_t Size = 0;
    std::string Middle;
};

PictureSample SampleOf(int question, ReadOnlyFile& file) {
    PictureSample sample{question, file.HostPath(), false, 0, {}};
    constexpr std::size_t kSampled = 4096;
    sample.Size = file.Size();
    sample.Middle.resize(kSampled);
    int hostError = 0;
    const std::ptrdiff_t got =
        file.ReadAt(sample.Middle.data(), kSampled, sample.Size / 2, hostError);
    if (got < 0) return sample;
    sample.Middle.resize(static_cast<std::size_t>(got));
    sample.Read = true;
    return sample;
}

// What earlier questions' files held, to tell a question copied and not changed.
struct Earlier {
    std::vector<std::pair<int, TextLines>> Texts;  // question, its text as the box shows it
    std::vector<PictureSample> Pictures;
};

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::string& a, const std::string& b) {
    ReadOnlyFile files[2];
    FileError error;
    if (!files[0].OpenHost(a, error) || !files[1].OpenHost(b, error) ||
        files[0].Size() != files[1].Size())
        return false;
    std::string chunks[2] = {std::string(1 << 16, '\0'), std::string(1 << 16, '\0')};
    for (;;) {
        std::ptrdiff_t got[2] = {};
        for (int i = 0; i < 2; ++i) {
            int hostError = 0;
            for (std::size_t done = 0; done < chunks[i].size();) {
                const std::ptrdiff_t n =
                    files[i].Read(chunks[i].data() + done, chunks[i].size() - done, hostError);
                if (n < 0) return false;
                if (n == 0) break;
                done += static_cast<std::size_t>(n);
                got[i] = static_cast<std::ptrdiff_t>(done);
            }
        }
        if (got[0] != got[1]) return false;
        if (got[0] == 0) return true;
        if (chunks[0].compare(0, static_cast<std::size_t>(got[0]), chunks[1], 0,
                              static_cast<std::size_t>(got[1])) != 0)
            return false;
    }
}

std::vector<Finding> CheckText(int n, const std::string& here, Earlier& earlier,
                               QuestionReading& reading) {
    const std::string formed = QuestionTextPath(n);
    Findings out(ShownPath(formed));
    auto file = Find(out, formed, here);
    if (!file) return out.Take();
    TextLines lines;
    try {
        lines = LoadQuestionText(*file);
    } catch (const Failure& failure) {
        out.Add(Severity::Error, Kind::LoadFails, BoxMessage(failure));
        return out.Take();
    }
    reading.Text = lines;
    const std::string prefix = ReadFilePrefix(*file, MemoCapacity);
    const SavedAs saved = TextSavedAs(prefix);
    if (const auto finding = SavedAsFinding(saved, kTextSavedAs))
        out.Add(Severity::Error, finding->first, finding->second);
    if (saved != SavedAs::Utf16) {
        if (const auto hidden = HiddenAfterZeroByte(prefix)) {
            Finding& finding =
                out.Add(Severity::Warning, Kind::TextHiddenAfterZeroByte, StartOf(hidden->Text));
            finding.Line = hidden->Line;
            finding.Count =
                static_cast<int>(std::count_if(hidden->Text.begin(), hidden->Text.end(),
                                               [](char c) { return c != '\r' && c != '\n'; }));
        }
    }
    if (lines.empty()) out.Add(Severity::Warning, Kind::TextEmpty);
    std::size_t shown = 0;
    for (const std::string& line : lines) {
        shown += std::max<std::size_t>(1, (line.size() + kCharsPerLine - 1) / kCharsPerLine);
    }
    if (shown > static_cast<std::size_t>(QuestionBoxVisibleLines))
        out.Add(Severity::Warning, Kind::TextTallerThanBox).Count = static_cast<int>(shown);
    for (const auto& [index, label] : OptionsNotTickable(lines)) {
        out.Add(Severity::Warning, Kind::TextOptionNotTickable, Cp1251ToUtf8(label)).Line =
            static_cast<int>(index) + 1;
    }
    if (!lines.empty()) {
        for (const auto& [question, text] : earlier.Texts) {
            if (text != lines) continue;
            out.Add(Severity::Warning, Kind::TextSameAsEarlier).Count = question;
            break;
        }
        earlier.Texts.emplace_back(n, lines);
    }
    return out.Take();
}

// Decodes the picture's shown part into reading when given (a caller that shows it), else only
// inspects it.
std::vector<Finding> CheckPicture(int n, const std::string& here, Earlier& earlier,
                                  QuestionReading* reading) {
    const std::string formed = PicturePath(n);
    Findings out(ShownPath(formed));
    auto file = Find(out, formed, here);
    if (!file) return out.Take();
    TBitmapInfo info;
    try {
        if (reading != nullptr)
            reading->Picture = LoadBitmapFile(*file, PictureAreaWidth, PictureAreaHeight, &info);
        else
            info = InspectBitmapFile(*file, PictureAreaWidth, PictureAreaHeight);
    } catch (const Failure& failure) {
        out.Add(Severity::Error, Kind::LoadFails, BoxMessage(failure));
        return out.Take();
    }
    const std::string size = std::to_string(info.Width) + "×" + std::to_string(info.Height);
    if (info.RowsGiven < info.Height) {
        out.Add(Severity::Warning, Kind::PictureCutShort, size).Count =
            static_cast<int>(100LL * info.RowsGiven / info.Height);
    }
    if (info.Width == 0) {
        out.Add(Severity::Warning, Kind::PictureEmpty);
    } else if (info.Width > PictureAreaWidth || info.Height > PictureAreaHeight) {
        out.Add(Severity::Warning, Kind::PictureLarger, size);
    } else if (info.Width < PictureAreaWidth || info.Height < PictureAreaHeight) {
        out.Add(Severity::Warning, Kind::PictureSmaller, size);
    }
    if (info.Width != 0) {
        PictureSample sample = SampleOf(n, *file);
        for (const PictureSample& before : earlier.Pictures) {
            if (sample.Read && before.Read &&
                (before.Size != sample.Size || before.Middle != sample.Middle))
                continue;
            if (!SameBytes(before.HostPath, file->HostPath())) continue;
            out.Add(Severity::Warning, Kind::PictureSameAsEarlier).Count = before.Question;
            break;
        }
        earlier.Pictures.push_back(std::move(sample));
    }
    return out.Take();
}

}  // namespace

std::string OptionMeantBy(const std::string& letter) {
    if (letter.size() != 1) return {};
    const auto c = static_cast<unsigned char>(letter[0]);
    // The Latin letters drawn like an option's letter.
    static const std::string kLatin = "ABEKaek", kOptions = "\xC0\xC2\xC5\xCA\xC0\xC5\xCA";
    if (const std::size_t at = kLatin.find(letter[0]); at != std::string::npos)
        return std::string(1, kOptions[at]);
    if (c >= 0xE0) {  // а..я: the capital, when it is an option
        const std::string capital(1, static_cast<char>(c - 0x20));
        if (OptionNamedBy(capital) != 0) return capital;
    }
    return {};
}

namespace {

// Why a key line names no option, and which option it most likely means.
struct Why {
    Severity Level = Severity::Error;
    Kind What = Kind::KeyLineOther;
    std::string Meant;  // Windows-1251
};

Why WhyNoOption(const std::string& line) {
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.empty()) return {Severity::Warning, Kind::KeyLineBlank, {}};
    if (OptionNamedBy(trimmed) != 0) return {Severity::Error, Kind::KeyLineSpaces, trimmed};
    if (trimmed.size() != 1) return {};
    const auto c = static_cast<unsigned char>(trimmed[0]);
    if (c == 0xC9 || c == 0xE9) return {Severity::Error, Kind::KeyLineShortI, {}};  // Й й
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return {Severity::Error, Kind::KeyLineLatin, OptionMeantBy(trimmed)};
    if (c >= 0xE0)
        return {Severity::Error, Kind::KeyLineLowerCase, OptionMeantBy(trimmed)};  // а..я
    return {};
}

// A Ctrl-Z ends a key line and the program skips the rest of that line (the text file rules of
// platform/TextFile.h). The key lines (1..KeyLineCount) where that skips text, with the text.
std::vector<std::pair<int, std::string>> SkippedAfterCtrlZ(std::string_view bytes) {
    constexpr char kCtrlZ = 26;
    std::vector<std::pair<int, std::string>> skipped;
    int line = 1;
    for (std::size_t i = 0; i < bytes.size() && line <= KeyLineCount;) {
        const char c = bytes[i++];
        if (c == '\n' || (c == '\r' && i < bytes.size() && bytes[i] == '\n')) {
            if (c == '\r') ++i;
            ++line;
        } else if (c == kCtrlZ) {
            std::string text;
            while (i < bytes.size() && bytes[i] != kCtrlZ) {
                const char next = bytes[i++];
                if (next == '\n') break;
                if (next != '\r') text += next;
            }
            if (!text.empty()) skipped.emplace_back(line, std::move(text));
            ++line;
        }
    }
    return skipped;
}

std::vector<Finding> CheckKey(int n, const std::string& here, QuestionReading& reading) {
    const std::string formed = AnswerKeyPath(n);
    Findings out(ShownPath(formed));
    auto found = Find(out, formed, here);
    if (!found) return out.Take();
    TAnswerKey key;
    bool more = false;
    try {
        TextFile file = TextFile::Over(std::move(*found));
        key = ReadAnswerKey(file);
        reading.Key = key;
        while (!more && !file.AtEnd()) more = !file.ReadLine().empty();
        // Read by position from the same open file, once its lines are read.
        reading.KeyStart = ReadFilePrefix(file.File(), KeyStartSize);
    } catch (const Failure& failure) {
        out.Add(Severity::Error, Kind::LoadFails, BoxMessage(failure));
        return out.Take();
    }
    const std::string_view prefix = std::string_view(reading.KeyStart).substr(0, 4096);
    const auto saved = SavedAsFinding(KeySavedAs(prefix), kKeySavedAs);
    if (saved) out.Add(Severity::Error, saved->first, saved->second);
    const bool utf8 = saved.has_value();  // its lines are no letters to judge one by one
    if (!utf8) {
        for (auto& [line, text] : SkippedAfterCtrlZ(prefix))
            out.Add(Severity::Error, Kind::KeyLineCtrlZ, StartOf(text)).Line = line;
    }
    std::array<int, OptionCount> named{};
    for (int i = 0; i < KeyLineCount; ++i) {
        const std::string& line = key[static_cast<std::size_t>(i)];
        if (line.empty()) continue;
        const int option = OptionNamedBy(line);
        if (option != 0) {
            ++named[static_cast<std::size_t>(option - 1)];
        } else if (!utf8) {
            const Why why = WhyNoOption(line);
            Finding& finding = out.Add(why.Level, why.What, Cp1251ToUtf8(line));
            finding.Line = i + 1;
            finding.Meant = Cp1251ToUtf8(why.Meant);
        }
    }
    int options = 0;
    for (int k = 0; k < OptionCount; ++k) {
        const int count = named[static_cast<std::size_t>(k)];
        options += count > 0;
        if (count > 1) {
            out.Add(Severity::Warning, Kind::KeyLetterTwice,
                    Cp1251ToUtf8(std::string(OptionLetters[static_cast<std::size_t>(k)])))
                .Count = count;
        }
    }
    if (options == 0) out.Add(Severity::Error, Kind::KeyNamesNoOption);
    if (more) out.Add(Severity::Warning, Kind::KeyLinesPastTenth);
    return out.Take();
}

// A name as a person reads it: letter case folded as the host lookup does, and the Russian
// letters drawn like Latin ones (in either case) taken as those.
std::u32string ReadAlike(const std::string& name) {
    std::u32string key = FoldedName(name);
    static const std::u32string kRussian = U"аеорсухквмнт", kLatin = U"aeopcyxkbmht";
    for (char32_t& c : key) {
        if (const std::size_t at = kRussian.find(c); at != std::u32string::npos) c = kLatin[at];
    }
    return key;
}

// The names in folder (host text) that read alike, in groups of two or more.
std::vector<std::vector<std::string>> NamesReadAlike(const std::filesystem::path& folder) {
    std::map<std::u32string, std::vector<std::string>> groups;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = HostPathOf(it->path().filename());
        groups[ReadAlike(name)].push_back(name);
    }
    std::vector<std::vector<std::string>> twins;
    for (auto& [key, names] : groups) {
        if (names.size() < 2) continue;
        std::sort(names.begin(), names.end());
        twins.push_back(std::move(names));
    }
    return twins;
}

// Twins in the data set's folder, and in each of its folders that reads as a data set folder.
void AddNameTwins(std::vector<Finding>& all) {
    std::vector<std::string> folders = {"."};
    std::error_code ec;
    for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = HostPathOf(it->path().filename());
        for (const std::string_view data : DataSetFolderNames) {
            std::error_code notDir;
            if (ReadAlike(name) == ReadAlike(std::string(data)) && it->is_directory(notDir))
                folders.push_back(name);
        }
    }
    std::sort(folders.begin() + 1, folders.end());
    for (const std::string& folder : folders) {
        for (const std::vector<std::string>& names : NamesReadAlike(FsPath(folder))) {
            std::string detail;
            for (const std::string& name : names) detail += (detail.empty() ? "" : ", ") + name;
            all.push_back(Finding{folder, Severity::Warning, Kind::NameTwins, detail, 0, 0, {}});
        }
    }
}

}  // namespace

SavedAs TextSavedAs(std::string_view bytes) {
    // The program reads a text up to its first zero byte, which UTF-16 is full of, so UTF-16 is
    // told from the whole file.
    const SavedAs whole = GuessSavedAs(bytes);
    const std::size_t end = bytes.find('\0');
    if (whole == SavedAs::Utf16 || end == std::string_view::npos) return whole;
    return GuessSavedAs(bytes.substr(0, end));
}

SavedAs KeySavedAs(std::string_view bytes) {
    const SavedAs saved = TextSavedAs(bytes);
    if (saved != SavedAs::Windows1251) return saved;
    std::vector<unsigned char> letters;
    for (const std::string& line : SplitLines(bytes)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line.find_last_not_of(" \t") != first) return saved;
        letters.push_back(static_cast<unsigned char>(line[first]));
    }
    const auto option = [](char32_t c) {
        return OptionNamedBy(std::string(1, Cp1251FromUnicode(c))) != 0;
    };
    for (const auto& [page, as] : {std::pair{RussianCodePage::Koi8r, SavedAs::Koi8r},
                                   std::pair{RussianCodePage::Cp866, SavedAs::Cp866}}) {
        // Every letter an option in that page and none in Windows-1251; and one at least that
        // Windows-1251 reads as no lower-case option either (KOI8-R's А Б Д Е З are б в д е з).
        bool all = !letters.empty(), telling = false;
        for (const unsigned char letter : letters) {
            all =
                all && option(CodePageToUnicode(page, letter)) && !option(Cp1251ToUnicode(letter));
            telling = telling || OptionMeantBy(std::string(1, static_cast<char>(letter))).empty();
        }
        if (all && telling) return as;
    }
    return saved;
}

std::vector<std::pair<std::size_t, std::string>> OptionsNotTickable(
    const std::vector<std::string>& lines) {
    std::vector<std::pair<std::size_t, std::string>> untickable;
    bool options = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || at + 1 >= line.size() || line[at + 1] != ')') continue;
        const auto letter = static_cast<unsigned char>(line[at]);
        if (!(letter >= 0xC0 && letter <= 0xDF) && letter != 0xA8) continue;  // А..Я, Ё
        if (OptionNamedBy(line.substr(at, 1)) != 0) {
            options = true;
        } else {
            untickable.emplace_back(i, line.substr(at, 2));
        }
    }
    return options ? untickable : decltype(untickable){};
}

std::string ShownPath(const std::string& formedPath) {
    return Cp1251ToUtf8(ShownDataSetPath(formedPath));
}

std::vector<Finding> CheckDataSet(SetReading* reading) {
    std::vector<Finding> all;
    if (SwapInterrupted(".")) {
        all.push_back(Finding{".", Severity::Error, Kind::BuildInterrupted, {}, 0, 0, {}});
    } else if (const std::vector<std::string> left = SwapLeftovers("."); !left.empty()) {
        std::string names;
        for (const std::string& name : left) names += (names.empty() ? "" : ", ") + name;
        all.push_back(Finding{".", Severity::Warning, Kind::BuildLeftovers, names, 0, 0, {}});
    }
    AddNameTwins(all);
    const std::string here = CurrentFolder();
    Earlier earlier;
    SetReading unused;
    SetReading& read = reading != nullptr ? *reading : unused;
    read = {};
    for (int n = 1; n <= QuestionCount; ++n) {
        QuestionReading& question = read[static_cast<std::size_t>(n - 1)];
        for (auto&& findings :
             {CheckText(n, here, earlier, question),
              CheckPicture(n, here, earlier, reading != nullptr ? &question : nullptr),
              CheckKey(n, here, question)}) {
            all.insert(all.end(), findings.begin(), findings.end());
        }
    }
    return all;
}

std::optional<std::vector<Finding>> CheckDataSetIn(const std::filesystem::path& folder,
                                                   SetReading* reading) {
    std::vector<Finding> findings;
    std::string why;
    if (!InFolder(
            HostPathOf(folder), [&] { findings = CheckDataSet(reading); }, why))
        return std::nullopt;
    return findings;
}

}  // namespace geotest::check
