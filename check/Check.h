#pragma once
// A teacher's check of a data set before a lesson: every file the program will ask for, loaded as
// the program loads it, and what a pupil would meet. The rules live here; the findings are data,
// worded and printed by geotest-cli check.
//
// It reads the data set in the current working directory and writes nothing.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"    // TAnswerKey
#include "platform/Bitmap.h"  // TBitmap
#include "platform/Cp1251.h"  // SavedAs
#include "platform/DataSetLayout.h"
#include "platform/QuestionText.h"  // TextLines

namespace geotest::check {

enum class Severity {
    Ok,       // the file is there and reads as it should
    Warning,  // odd, or worth knowing, but the test runs as meant
    Error,    // the test must not be given: an error box, or a pupil marked wrong for a right tick
};

enum class Kind {
    // The folder: a build into it was interrupted and not yet finished (File: ".").
    BuildInterrupted,
    // The folder: an interrupted build left hidden entries, the set itself whole (File: ".";
    // Detail: their names).
    BuildLeftovers,
    // Two or more names in the data set's folder or one of its folders that differ only in
    // letter case or in Russian letters drawn like Latin ones ("Аnswer" with a Russian А): the
    // program takes one, a copy to Windows or a USB stick keeps one. File: the folder ("." or
    // "Answer" as it is on disk); Detail: the names, ", " between them.
    NameTwins,
    // Finding the file. Detail: for FoundInOtherCase the name on disk; for CannotOpen the host's
    // text for the error.
    Found,
    FoundInOtherCase,
    FolderMissing,
    FileMissing,
    Unreachable,      // a folder on the way cannot be searched
    NotARegularFile,  // a folder, FIFO or device in the file's place, or unreadable
    CannotOpen,
    // Loading it as the program does fails. Detail: the message the error box shows.
    LoadFails,
    // Question texts. Count: about how many lines the text takes in the question box.
    TextInUtf8,
    TextInUtf16,
    TextInDamagedUtf8,
    TextInOtherCodePage,  // KOI8-R or CP866. Detail: which
    TextAfterUtf8Mark,  // Windows-1251 after a UTF-8 byte-order mark: the pupil sees «п»ї» first
    TextEmpty,
    TextTallerThanBox,
    // A zero byte with text after it: the program shows the text only up to it. Line: the line
    // the zero byte stands on; Detail: the start of what the pupil will not see; Count: how many
    // characters of it there are.
    TextHiddenAfterZeroByte,
    // A line lettered like an option the pupil has no box for (Й, or past К: "Л) Франция").
    // Line: its line; Detail: its letter with the bracket ("Л)").
    TextOptionNotTickable,
    // The same text word for word as an earlier question's, or the same picture file byte for
    // byte (a question's block copied and not changed). Count: the earlier question's number.
    TextSameAsEarlier,
    // Pictures. Detail: the picture's size, "W×H"; for PictureCutShort, Count: the per cent of
    // its rows the file holds (the rest shows black).
    PictureEmpty,
    PictureCutShort,
    PictureLarger,
    PictureSmaller,
    PictureSameAsEarlier,  // Count: the earlier question's number; no Detail
    // Keys. Line: the key line (1..10); Detail: its text; Meant: the option letter it most
    // likely means, where one can be told. Each of these makes a pupil's right tick count wrong.
    KeyInUtf8,
    KeyInUtf16,
    KeyInDamagedUtf8,
    KeyInOtherCodePage,  // Detail: KOI8-R or CP866
    KeyAfterUtf8Mark,    // its first line is not the letter it looks like
    KeyLineShortI,       // Й, which is no option
    KeyLineSpaces,       // an option letter with blanks around it
    KeyLineLatin,        // a Latin letter (A B E K look exactly like А В Е К)
    KeyLineLowerCase,    // a lower-case Russian letter
    KeyLineOther,        // any other text that names no option
    KeyLineBlank,        // only blanks: skipped, harmless
    KeyLineCtrlZ,        // a Ctrl-Z ends the line early: Detail is what the program skips
    KeyLetterTwice,      // Detail: the letter; Count: on how many lines
    KeyNamesNoOption,
    KeyLinesPastTenth,
};

struct Finding {
    std::string File;  // as the program asks for it, "/" between folder and name ("Pic/Pic 1.Bmp")
    Severity Level = Severity::Ok;
    Kind What = Kind::Found;
    std::string Detail;  // UTF-8; what each kind carries is said above
    int Line = 0;
    int Count = 0;
    std::string Meant;  // UTF-8

    bool operator==(const Finding&) const = default;
};

// The data set's place as a teacher sees it: "Pic\Pic 3.bmp" is "Pic/Pic 3.bmp", in UTF-8.
std::string ShownPath(const std::string& formedPath);

// The option letter a wrong key letter most likely means, in Windows-1251: А В Е К for the Latin
// letters drawn alike (A B E K a e k), the capital of a lower-case option letter; empty when no
// option can be told.
std::string OptionMeantBy(const std::string& letter);

// How a question text's or key's bytes were saved, as check judges them. A key's lines are too
// short for letter frequencies: a key whose every line is one letter that names an option only
// when read as KOI8-R or CP866 is taken as saved in it.
SavedAs TextSavedAs(std::string_view bytes);
SavedAs KeySavedAs(std::string_view bytes);

// The lines of a question text (Windows-1251) lettered like an option the pupil cannot tick: "Й)"
// or a letter past К followed by ")", in a text whose other options are lettered so. Each is the
// line's index (from 0) and its label ("Л)").
std::vector<std::pair<std::size_t, std::string>> OptionsNotTickable(
    const std::vector<std::string>& lines);

// What check read of a question's text and key, as the program reads them, for a caller that
// needs them too (the editor opens a set from the reading that checks it).
struct QuestionReading {
    std::optional<TextLines> Text;  // nothing: missing, or its load fails
    std::optional<TAnswerKey> Key;  // nothing: missing, or its load fails
    // The key file's first bytes, up to KeyStartSize: one more than 4 KB, to tell a longer key.
    std::string KeyStart;
    // The part of the picture the pupil's program shows (the picture area's top-left part);
    // nothing: missing, or its load fails.
    std::optional<TBitmap> Picture;
};
inline constexpr std::size_t KeyStartSize = 4097;
using SetReading = std::array<QuestionReading, QuestionCount>;

// Checks the fifteen questions' texts, pictures and keys, in that order for each question; what
// it read goes into reading, when given (the pictures are then decoded, not only inspected).
std::vector<Finding> CheckDataSet(SetReading* reading = nullptr);

// The same for the data set in folder, checked from inside it as the program reads it; the
// current folder is put back. Nothing when the folder cannot be entered or left again.
std::optional<std::vector<Finding>> CheckDataSetIn(const std::filesystem::path& folder,
                                                   SetReading* reading = nullptr);

}  // namespace geotest::check
