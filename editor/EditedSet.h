#pragma once
// The test as the teacher's editor holds it: the fifteen questions of the data set in the current
// folder, read as the pupil's program reads them, edited as Unicode text and ticks, and the files
// a save writes. Only what the teacher changed is written anew; every other file stays byte for
// byte as it is.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/Check.h"    // SetReading
#include "engine/Engine.h"  // TOptionTicks
#include "platform/Bitmap.h"
#include "platform/DataSetLayout.h"
#include "platform/PictureFiles.h"

namespace geotest::editor {

// A character of an edited text that Windows-1251 has no byte for, and where it stands: its line
// and its place in the line, in characters, both from 1.
struct Unwritable {
    char32_t Char = 0;
    int Line = 0;
    int Column = 0;
};

// Every such character of a UTF-8 text ("\n" between lines), in order.
std::vector<Unwritable> UnwritableCharacters(std::string_view utf8);

// Whether a key file's bytes say exactly what ticks show: each line an option letter or empty,
// no letter twice, nothing after the tenth line, no Ctrl-Z, not past 4 KB. Otherwise the program's
// marking differs from the ticks' (a Latin "A" names no option, a letter twice counts twice) or the
// file holds what the program never reads; check's findings say what.
bool KeyShownByTicks(std::string_view bytes);

struct EditedQuestion {
    std::string Text;      // UTF-8, "\n" between lines: what the question box shows
    TOptionTicks Ticks{};  // the options the key names, as the program marks them
    // False when the key file holds what ticks cannot show (KeyShownByTicks); the file is kept
    // as it is until the ticks change.
    bool KeyShownByTicks = true;
    // The picture on disk as the pupil's program shows it (the area's top-left part), read when
    // the set was opened; null when there is none or it cannot be read. Shared with the picture
    // area that shows it, never changed.
    std::shared_ptr<const TBitmap> OpenedPicture;
    // A picture the teacher chose, fitted as build fits it, shared with the area that shows it
    // and never changed; null: the one on disk.
    std::shared_ptr<const TBitmap> ImportedPicture;
    // Its file as a save writes it (DataSetBitmap), made once when it is chosen.
    std::string ImportedFile;
    bool TextChanged = false;
    bool KeyChanged = false;
};

class EditedSet {
  public:
    // The fifteen questions of the data set in the current folder. A text or key that is missing
    // or cannot be read is empty, as check reports it.
    static EditedSet Open();
    // The same from what check read of the set (CheckDataSet's reading): one reading for both.
    static EditedSet Open(check::SetReading reading);

    const EditedQuestion& Question(int n) const;  // n is 1..QuestionCount

    // Sets question n's text ("\r\n" and "\r" taken as "\n"); returns the characters Windows-1251
    // has no byte for. Setting the text it was opened with leaves it unchanged.
    std::vector<Unwritable> SetText(int n, std::string utf8);

    // Sets question n's key; setting the ticks it was opened with leaves it unchanged.
    void SetTicks(int n, const TOptionTicks& ticks);

    // Takes a picture file (PNG, JPEG, GIF or BMP) for question n as build does; false, with
    // build's reason in why (UTF-8), when it cannot be used, the question's picture unchanged.
    // fitted, if given, gets the picture as soon as it is fitted, to show it before the file a
    // save writes is made of it.
    using Fitted = std::function<void(const std::shared_ptr<const TBitmap>&)>;
    bool SetPicture(int n, const std::filesystem::path& file, std::string& why,
                    const Fitted& fitted = {});

    bool Changed() const;

    // What a save writes, formed path and bytes, in question order: each changed text in
    // Windows-1251 with CR LF after each line, each picture chosen as the set's bitmap, each
    // changed key as its ticked letters, one a line.
    std::vector<std::pair<std::string, std::string>> FilesToWrite() const;

  private:
    struct Opened {
        std::string Text;
        TOptionTicks Ticks{};
    };
    std::array<EditedQuestion, QuestionCount> questions_{};
    std::array<Opened, QuestionCount> opened_{};
    // Kept from one picture to the next, as build keeps its own: a photo's megabytes are not
    // fresh memory each time. A copy of the set shares it.
    std::shared_ptr<PictureFileReader> reader_ = std::make_shared<PictureFileReader>();
};

// The Windows-1251 lines of an edited text ("\n" between lines; none for an empty text); utf8
// must hold no Unwritable.
std::vector<std::string> QuestionTextLines(std::string_view utf8);

// The bytes of a question text file that reads back as utf8: its lines, CR LF after each.
std::string QuestionTextFile(std::string_view utf8);

// The bytes of a key file naming the ticked options, in their order, CR LF after each.
std::string AnswerKeyFile(const TOptionTicks& ticks);

}  // namespace geotest::editor
