// Suite: the editor's test as it is edited: opened as the program reads the files, the
// characters Windows-1251 has no byte for named with their places, the keys ticks cannot show,
// and a save writing exactly what changed, which reads back as it was edited.
#include "editor/EditedSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/PictureFiles.h"
#include "testing/NamedCase.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::PrintTo;
using testing::Slurp;
using testing::TempDir;

// Windows-1251 bytes of the options 1, 2, 3 and 10. The option letters leave out Й (0xC9), so the
// tenth is К (0xCA).
const std::string kA = "\xC0", kB = "\xC1", kV = "\xC2", kK = "\xCA";  // А Б В К

// Options count from 1 and the ticks from 0: Ticked({1, 3}) sets ticks[0] and ticks[2], the
// letters А and В.
TOptionTicks Ticked(std::initializer_list<int> options) {
    TOptionTicks ticks{};
    for (const int k : options) ticks[k - 1] = true;
    return ticks;
}

// Every file below the folder and its bytes.
std::map<std::string, std::string> Files(const fs::path& root) {
    // The keys are paths relative to root with "/" between the parts on every system, so a test
    // can compare them with plain literals.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).generic_string()] = Slurp(entry.path());
    }
    return files;
}

// Writes what a save would write, as the formed paths name the files.
void WriteOut(const TempDir& dir, const EditedSet& set) {
    // A formed path is the name the program asks for; ShownDataSetPath gives the path below the
    // folder that dir.Write takes.
    for (const auto& [formed, bytes] : set.FilesToWrite())
        dir.Write(ShownDataSetPath(formed), bytes);
}

// Open takes no path and reads the current folder, so the tests here count on TempDir making its
// folder the current one.
TEST(EditedSet, OpensTextsAndKeysAsTheProgramReadsThem) {
    TempDir dir;
    // The text mixes all three line ends, and the names differ in letter case from the ones the
    // program asks for. The "\r" at the end closes the last line and adds no empty one after it.
    dir.Write("Question/Question 3.txt", Utf8ToCp1251("Какие страны?\r\nА) Франция\nБ) Чад\r"));
    // The blank line between the letters names no option and does not shift the next one: В is
    // still option 3, though it stands on the third line only by chance.
    dir.Write("answer/ANSWER 3.TXT", kA + "\r\n\r\n" + kV + "\r\n");
    const EditedSet set = EditedSet::Open();
    const EditedQuestion& third = set.Question(3);
    EXPECT_EQ(third.Text, "Какие страны?\nА) Франция\nБ) Чад");
    EXPECT_EQ(third.Ticks, Ticked({1, 3}));
    EXPECT_TRUE(third.KeyShownByTicks);
    EXPECT_EQ(set.Question(4).Text, "") << "a missing text opens empty";
    EXPECT_EQ(set.Question(4).Ticks, TOptionTicks{});
    EXPECT_FALSE(set.Changed());
    EXPECT_THAT(set.FilesToWrite(), IsEmpty());
}

// The picture's shown part, as the pupil's program reads it; a missing one opens empty.
TEST(EditedSet, OpensPicturesAsTheProgramShowsThem) {
    TempDir dir;
    // 400×300 is larger than the 320×240 area on both sides, so the size checked below shows that
    // the picture was cut to the area. The colour comes back with its top byte set to 0xFF.
    dir.Write("pic/PIC 2.BMP", testing::SolidBitmap(400, 300, 0x30A050u));
    const EditedSet set = EditedSet::Open();
    ASSERT_NE(set.Question(2).OpenedPicture, nullptr);
    const TBitmap& second = *set.Question(2).OpenedPicture;
    ASSERT_EQ(second.Width, PictureAreaWidth);
    EXPECT_EQ(second.Height, PictureAreaHeight);
    EXPECT_EQ(second.Pixels[0], 0xFF30A050u);
    EXPECT_EQ(set.Question(3).OpenedPicture, nullptr);
    EXPECT_FALSE(set.Changed()) << "a picture on disk is no change";
    EXPECT_THAT(set.FilesToWrite(), IsEmpty());
}

TEST(EditedSet, OpensTheSampleAsItsKeysMarkIt) {
    TempDir dir;
    testing::CopySample(dir);
    const EditedSet set = EditedSet::Open();
    for (int n = 1; n <= QuestionCount; ++n) {
        EXPECT_FALSE(set.Question(n).Text.empty()) << n;
        EXPECT_NE(set.Question(n).Ticks, TOptionTicks{}) << n;
        EXPECT_TRUE(set.Question(n).KeyShownByTicks) << n;
    }
    // Numbers run from 1 to QuestionCount; one on either side must throw and not reach into the
    // array.
    EXPECT_THROW(set.Question(0), std::out_of_range);
    EXPECT_THROW(set.Question(QuestionCount + 1), std::out_of_range);
}

TEST(EditedSet, WritesOnlyWhatChangedAndItReadsBackAsEdited) {
    TempDir dir;
    testing::CopySample(dir);
    // A file that belongs to no question, to show that a save leaves a teacher's own files alone.
    dir.Write("Pic/notes.txt", "a teacher's own file");
    const auto before = Files(dir.Path());
    EditedSet set = EditedSet::Open();
    // An empty line inside, signs beyond the Russian letters that Windows-1251 does have, and a
    // "\n" at the end. That last "\n" starts an empty fourth line, which is why the expected bytes
    // end in two CR LF pairs.
    const std::string text = "Где добывают нефть?\n\nА) Норвегия — «ё», €, №\nБ) Чад\n";
    EXPECT_THAT(set.SetText(3, text), IsEmpty());
    // Options 2 and 10 become the letters Б and К, each on its own line, which also checks that Й
    // is left out of the count.
    set.SetTicks(5, Ticked({2, 10}));
    EXPECT_TRUE(set.Changed());
    const auto files = set.FilesToWrite();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, QuestionTextPath(3));
    EXPECT_EQ(files[0].second,
              Utf8ToCp1251("Где добывают нефть?\r\n\r\nА) Норвегия — «ё», €, №\r\nБ) Чад\r\n\r\n"));
    EXPECT_EQ(files[1].first, AnswerKeyPath(5));
    EXPECT_EQ(files[1].second, kB + "\r\n" + kK + "\r\n");
    WriteOut(dir, set);

    auto after = Files(dir.Path());
    // A file that has vanished reads as empty bytes through after[path], so it fails the
    // comparison unless it was empty before.
    for (const auto& [path, bytes] : before) {
        if (path != "Question/Question 3.txt" && path != "Answer/Answer 5.txt") {
            EXPECT_EQ(after[path], bytes) << path << " is byte for byte as it was";
        }
    }
    // An edited file written under a second name, such as one in another letter case, would raise
    // the count.
    EXPECT_EQ(after.size(), before.size());
    // A fresh Open takes the files just written as its starting point, so the same text and ticks
    // are no longer a change.
    const EditedSet again = EditedSet::Open();
    EXPECT_EQ(again.Question(3).Text, text);
    EXPECT_EQ(again.Question(5).Ticks, Ticked({2, 10}));
    EXPECT_FALSE(again.Changed());
}

TEST(EditedSet, AQuestionNumberPastEitherEndIsRefusedAndChangesNothing) {
    TempDir dir;
    EditedSet set = EditedSet::Open();
    std::string why;
    for (const int n : {0, QuestionCount + 1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(set.Question(n), std::out_of_range);
        EXPECT_THROW(set.SetText(n, "Текст"), std::out_of_range);
        EXPECT_THROW(set.SetTicks(n, Ticked({1})), std::out_of_range);
        // The sample's picture is a usable one, so only the question number can be the reason for
        // the throw.
        EXPECT_THROW(set.SetPicture(n, testing::kSample / "Pic/Pic 2.bmp", why), std::out_of_range);
    }
    EXPECT_FALSE(set.Changed());
    // The first and last valid numbers must still work, which catches a range check that is off by
    // one. The folder has no keys, so a single tick already differs from what was opened.
    for (const int n : {1, QuestionCount}) {
        set.SetTicks(n, Ticked({2}));
        EXPECT_TRUE(set.Question(n).KeyChanged) << n;
    }
}

TEST(EditedSet, ChangedBackIsUnchanged) {
    TempDir dir;
    // The file has no line end after its last line, while a save would add one. The change is
    // judged by the text and not by the file's bytes, so once the edit is taken back no file is
    // written and this one keeps its form.
    dir.Write("Question/Question 1.txt", Utf8ToCp1251("Одна\r\nДве"));
    dir.Write("Answer/Answer 1.txt", kA + "\r\n");
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Одна\nТри");
    set.SetTicks(1, Ticked({1, 2}));
    EXPECT_TRUE(set.Question(1).TextChanged);
    EXPECT_TRUE(set.Question(1).KeyChanged);
    set.SetText(1, "Одна\r\nДве");  // as pasted from Windows
    set.SetTicks(1, Ticked({1}));
    EXPECT_FALSE(set.Question(1).TextChanged);
    EXPECT_FALSE(set.Question(1).KeyChanged);
    EXPECT_FALSE(set.Changed());
    EXPECT_THAT(set.FilesToWrite(), IsEmpty());
    set.SetText(1, "Одна\rДве");  // an old Mac's line end
    EXPECT_EQ(set.Question(1).Text, "Одна\nДве");
    EXPECT_FALSE(set.Question(1).TextChanged);
}

// What a text's lines become on disk, and that they come back the same.
struct TextCase {
    // It becomes part of the test's name in GoogleTest, so it must be unique within its table and
    // made of letters, digits and underscores only.
    const char* name;
    std::string text;
    std::string bytes;
};

class TextOnDisk : public ::testing::TestWithParam<TextCase> {};

// The two directions are checked apart, each against the bytes in the table. Writing a text and
// reading the result back would not notice a mistake made the same way in both.
TEST_P(TextOnDisk, ReadsBackAsWritten) {
    EXPECT_EQ(QuestionTextFile(GetParam().text), GetParam().bytes);
    TempDir dir;
    dir.Write("Question/Question 2.txt", GetParam().bytes);
    EXPECT_EQ(EditedSet::Open().Question(2).Text, GetParam().text);
}

// CR LF closes a line and does not begin another. So "" has no lines and gives no bytes, "a\n" is
// the line "a" and an empty one and gives two CR LF pairs, and "\n" is two empty lines.
INSTANTIATE_TEST_SUITE_P(
    EditedSet, TextOnDisk,
    ::testing::Values(TextCase{"empty", "", ""}, TextCase{"one_line", "Да", "\xC4\xE0\r\n"},
                      TextCase{"an_empty_line_last", "a\n", "a\r\n\r\n"},
                      TextCase{"only_a_line_end", "\n", "\r\n\r\n"},
                      TextCase{"empty_lines_between", "a\n\n\nb", "a\r\n\r\n\r\nb\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnwritableCharacters, NamesEachWithItsLineAndPlace) {
    // Letters and signs outside the Russian alphabet that Windows-1251 still has a byte for; none
    // of them may be reported.
    EXPECT_THAT(UnwritableCharacters("Страны: € № ё Ё «» — … ™ ї Ў"), IsEmpty());
    const auto found = UnwritableCharacters("Япония 日本\nи Ω, 😀\n\n\xEF\xBF\xBD");
    ASSERT_EQ(found.size(), 5u);
    const auto at = [&](std::size_t i) {
        return std::tuple(found[i].Char, found[i].Line, found[i].Column);
    };
    EXPECT_EQ(at(0), std::tuple(U'日', 1, 8));
    EXPECT_EQ(at(1), std::tuple(U'本', 1, 9));
    EXPECT_EQ(at(2), std::tuple(U'Ω', 2, 3));
    EXPECT_EQ(at(3), std::tuple(U'😀', 2, 6));
    EXPECT_EQ(at(4), std::tuple(U'\uFFFD', 4, 1)) << "byte 98's stand-in has no byte";
}

TEST(EditedSet, SetTextNamesWhatCannotBeSavedAndKeepsItAsTyped) {
    TempDir dir;
    EditedSet set = EditedSet::Open();
    // "Ответ: " takes 7 places, so the emoji is at 8. SetText reports it and still stores the
    // text; it is the save that refuses such a text.
    const auto found = set.SetText(7, "Ответ: 😀");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Column, 8);
    EXPECT_EQ(set.Question(7).Text, "Ответ: 😀");
}

// Key files ticks show exactly, and those they do not.
struct KeyCase {
    const char* name;
    std::string bytes;
    bool shown;
};

class KeyFiles : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFiles, AreShownByTicksOnlyWhenTheySayExactlyThat) {
    EXPECT_EQ(KeyShownByTicks(GetParam().bytes), GetParam().shown);
    TempDir dir;
    dir.Write("Answer/Answer 9.txt", GetParam().bytes);
    EditedSet set = EditedSet::Open();
    EXPECT_EQ(set.Question(9).KeyShownByTicks, GetParam().shown);
    EXPECT_THAT(set.FilesToWrite(), IsEmpty()) << "kept as it is until the ticks change";
    // The same from check's reading, which the editor opens a set from.
    check::SetReading reading;
    // Only the reading is wanted here, so the findings are dropped. Both ways of opening must
    // agree on the ticks and on whether ticks can show the key.
    check::CheckDataSet(&reading);
    const EditedSet checked = EditedSet::Open(reading);
    EXPECT_EQ(checked.Question(9).KeyShownByTicks, GetParam().shown);
    EXPECT_EQ(checked.Question(9).Ticks, set.Question(9).Ticks);
}

// Empty lines of two bytes each, used to move a letter down to a given line or to bring a file to
// an exact size.
std::string Lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "\r\n";
    return bytes;
}

// Lines(9) puts the letter on the tenth line, the last one that counts, and Lines(10) on the
// eleventh; blank lines after the tenth do no harm. For the size limit, one letter, 2047 pairs and
// a "\n" make 1 + 4094 + 1 = 4096 bytes, which still fits, while a letter and 2048 pairs make
// 4097. The bytes D0 90 are А in UTF-8, but two other characters in Windows-1251.
INSTANTIATE_TEST_SUITE_P(
    EditedSet, KeyFiles,
    ::testing::Values(
        KeyCase{"empty", "", true}, KeyCase{"two_letters", kA + "\r\n" + kK + "\r\n", true},
        KeyCase{"blank_lines_between", "\r\n" + kA + "\n\r\n" + kV, true},
        KeyCase{"tenth_line", Lines(9) + kA + "\r\n", true},
        KeyCase{"blank_lines_past_the_tenth", kA + Lines(30), true},
        KeyCase{"eleventh_line", Lines(10) + kA + "\r\n", false},
        KeyCase{"latin_a", "A\r\n", false}, KeyCase{"lower_case", "\xE0\r\n", false},
        KeyCase{"letter_twice", kA + "\r\n" + kV + "\r\n" + kA + "\r\n", false},
        KeyCase{"short_i", "\xC9\r\n", false}, KeyCase{"spaces", " " + kA + "\r\n", false},
        KeyCase{"ctrl_z", kA + "\r\n\x1A", false}, KeyCase{"utf8", "\xD0\x90\r\n", false},
        KeyCase{"four_kilobytes", kA + Lines(2047) + "\n", true},
        KeyCase{"a_byte_past_four_kilobytes", kA + Lines(2048), false},
        KeyCase{"longer_than_any_key", kA + Lines(5000), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditedSet, NewTicksWriteTheKeyAnewWhateverItHeld) {
    TempDir dir;
    // The first line is a Latin A, which names no option, and the Cyrillic А follows twice. The
    // ticks can show only option 1, so the file says more than they do.
    dir.Write("Answer/Answer 2.txt", "A\r\n" + kA + "\r\n" + kA + "\r\n");
    EditedSet set = EditedSet::Open();
    EXPECT_EQ(set.Question(2).Ticks, Ticked({1})) << "the options the program counts";
    EXPECT_FALSE(set.Question(2).KeyShownByTicks);
    set.SetTicks(2, Ticked({1, 3}));
    WriteOut(dir, set);
    // The whole file is made from the ticks: the Latin letter and the repeated one are gone, not
    // kept beside the new letters.
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 2.txt"), kA + "\r\n" + kV + "\r\n");
    EXPECT_TRUE(EditedSet::Open().Question(2).KeyShownByTicks);
}

TEST(EditedSet, APictureIsFittedAsBuildFitsItAndWrittenAsTheSetsBitmap) {
    TempDir dir;
    // 640×400 is halved to 320×200, which leaves 240 − 200 = 40 rows, 20 above and 20 below. The
    // picture fills rows 20 to 219, so the checks below look at rows 19, 20 and 220.
    TBitmap photo{640, 400, std::vector<std::uint32_t>(640 * 400, 0xFF2050A0)};
    dir.Write("photo.png", EncodePng(photo));
    EditedSet set = EditedSet::Open();
    std::string why;
    ASSERT_TRUE(set.SetPicture(1, dir.Path() / "photo.png", why)) << why;
    ASSERT_NE(set.Question(1).ImportedPicture, nullptr);
    EXPECT_EQ(set.Question(1).ImportedPicture->Width, PictureAreaWidth);
    EXPECT_EQ(set.Question(1).ImportedPicture->Height, PictureAreaHeight);
    EXPECT_TRUE(set.Changed());
    const auto files = set.FilesToWrite();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, PicturePath(1)) << "\"Pic 1.Bmp\", as the program asks for it";
    // The bytes to be saved are decoded again, so the checks see what a reader of the file gets
    // and not the picture held in memory.
    const TBitmap written = DecodeBitmap(files[0].second);
    EXPECT_EQ(written.Width, PictureAreaWidth);
    EXPECT_EQ(written.Height, PictureAreaHeight);
    EXPECT_EQ(written.At(160, 120) & 0xFFFFFF, 0x2050A0u);
    // 320×200 in the area, its proportions kept: bands of the windows' colour above and below.
    EXPECT_EQ(written.At(160, 19) & 0xFFFFFF, PictureBackground);
    EXPECT_EQ(written.At(160, 20) & 0xFFFFFF, 0x2050A0u);
    EXPECT_EQ(written.At(160, 220) & 0xFFFFFF, PictureBackground);
}

TEST(EditedSet, APictureThatCannotBeUsedIsRefusedWithBuildsReason) {
    TempDir dir;
    // The name ends in .png but the content is plain text, so the refusal must come from what the
    // file holds.
    dir.Write("notes.png", "not a picture at all");
    EditedSet set = EditedSet::Open();
    std::string why;
    EXPECT_FALSE(set.SetPicture(6, dir.Path() / "notes.png", why));
    EXPECT_THAT(why, HasSubstr("это не рисунок PNG, JPEG, GIF или BMP"));
    EXPECT_FALSE(set.SetPicture(6, dir.Path() / "missing.png", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(set.Question(6).ImportedPicture, nullptr);
    EXPECT_FALSE(set.Changed());
}

// The picture is handed over as soon as it is fitted, before its file is made; running out of
// memory after that leaves the question as it was, with build's reason.
TEST(EditedSet, APictureIsHandedOverFittedAndTakenWholeOrNotAtAll) {
    TempDir dir;
    // 640×480 has the proportions of the 320×240 area, so it is halved and fills the area with no
    // bands.
    TBitmap photo{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFF2050A0)};
    dir.Write("photo.png", EncodePng(photo));
    EditedSet set = EditedSet::Open();
    std::string why;
    std::vector<int> seen;
    // The callback looks at the set while SetPicture is still running, when the question must not
    // yet have a file. Comparing seen with a list of one width also shows that the callback ran
    // exactly once.
    ASSERT_TRUE(set.SetPicture(4, dir.Path() / "photo.png", why, [&](const auto& fitted) {
        seen.push_back(fitted->Width);
        EXPECT_TRUE(set.Question(4).ImportedFile.empty()) << "handed over before its file";
    })) << why;
    EXPECT_EQ(seen, std::vector<int>{PictureAreaWidth});
    // The pointer is kept as well as the file's bytes, so the checks at the end can tell that the
    // very same picture object is still there and not an equal one made anew.
    const auto taken = set.Question(4).ImportedPicture;
    const std::string file = set.Question(4).ImportedFile;
    // An exception thrown by the callback falls between fitting the picture and making its file.
    // SetPicture turns it into false with a reason, and the question keeps the picture from the
    // first call.
    EXPECT_FALSE(set.SetPicture(4, dir.Path() / "photo.png", why,
                                [](const auto&) { throw std::bad_alloc(); }));
    EXPECT_EQ(why, "не хватает памяти, чтобы прочитать рисунок");
    EXPECT_EQ(set.Question(4).ImportedPicture, taken) << "the picture taken before stays";
    EXPECT_EQ(set.Question(4).ImportedFile, file);
}

TEST(EditedSet, TickingAMissingKeyWritesIt) {
    TempDir dir;
    EditedSet set = EditedSet::Open();
    // There is no key file or Answer folder to begin with. The missing key opened as no ticks, so
    // one tick is a change, and option 4 is written as Г, byte 0xC3.
    set.SetTicks(15, Ticked({4}));
    ASSERT_EQ(set.FilesToWrite().size(), 1u);
    WriteOut(dir, set);
    EXPECT_EQ(Slurp(dir.Path() / "Answer/Answer 15.txt"), "\xC3\r\n");
}

}  // namespace
}  // namespace geotest::editor
