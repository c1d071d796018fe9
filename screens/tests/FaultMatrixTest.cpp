// Suite: every fault a teacher's data set can hold, driven through whole runs of the real forms.
// One table: each kind of file with each fault that applies to it, run at questions 1, 8 and 15;
// and each folder missing. For every case: the error reports' exact texts, what the question box
// and the picture area show, the counts when the run ends, and no step slower than a second.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "forms/Application.h"
#include "forms/testing/Driver.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "platform/QuestionText.h"
#include "screens/Common.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/tests/DataSetFixture.h"
#include "testing/HostTexts.h"
#include "testing/NamedCase.h"
#include "testing/ScreensReset.h"
#include "testing/TempDir.h"

namespace geotest::screens {
namespace {

using namespace forms;
using namespace forms::testing;
using namespace geotest::testing;
using geotest::testing::PrintTo;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class File { Text, Pic, Key };

enum class Fault {
    Missing,
    FolderInPlace,
    FifoInPlace,
    Empty,
    RandomBytes,
    CutInHeader,
    CutInPalette,
    CutInPixels,
    BadSignature,
    BadPlanes,
    OverCapacity,
    Utf8,
    RemovedAfterShown,
};

// What the question box shows for the question with the faulty file.
enum class Box {
    Question,         // its own text
    Previous,         // the previous question's text stays
    Memo1,            // the design-time text stays (start-up)
    Empty,            // nothing
    Utf8Bytes,        // the UTF-8 bytes of its text, read as Windows-1251
    BytesBeforeZero,  // the noise's bytes up to its first zero byte
};

// What the picture area shows then.
enum class Pic {
    Question,      // its own picture
    Previous,      // the previous question's picture stays
    None,          // nothing
    TopRowsBlack,  // its picture, the rows the cut file lacks black
};

// How the answer to the question goes (keys).
enum class Answer {
    Judged,   // as usual
    Refused,  // the error box; nothing changes until the key is put back
    Spoiled,  // judged against a key that names no option: both ticks are errors
};

struct FaultCase {
    const char* name;
    File file;
    Fault fault;
    // The error box's text, or none. {asked} is the file's full path as the program asks for it
    // (".../Pic/Pic 1.Bmp"), {disk} as it is spelled on disk (".../Pic/Pic 1.bmp"); the host's
    // texts are {no-such-file}, {no-such-folder} and {denied}.
    std::string report;
    Box startBox;  // at question 1, at start-up
    Pic startPic;
    Box laterBox;  // at a later question, once it is loaded
    Pic laterPic;
    Answer answer = Answer::Judged;
};

const std::string kMissing = "Cannot open file \"{asked}\". {no-such-file}.";
const std::string kNoFolder = "Cannot open file \"{asked}\". {no-such-folder}.";
const std::string kDenied = "Cannot open file \"{disk}\". {denied}.";
const std::string kNotValid = "Bitmap image is not valid.";
const std::string kReadError = "Stream read error.";

// clang-format off
const std::vector<FaultCase> kCases = [] {
    std::vector<FaultCase> rows = {
    {"text_missing",             File::Text, Fault::Missing,           kMissing, Box::Memo1,    Pic::Question, Box::Previous, Pic::Previous},
    {"text_folder",              File::Text, Fault::FolderInPlace,     kDenied,  Box::Memo1,    Pic::Question, Box::Previous, Pic::Previous},
    {"text_empty",               File::Text, Fault::Empty,             "",       Box::Empty,    Pic::Question, Box::Empty,    Pic::Question},
    {"text_random_bytes",        File::Text, Fault::RandomBytes,       "",       Box::BytesBeforeZero, Pic::Question, Box::BytesBeforeZero, Pic::Question},
    {"text_over_capacity",       File::Text, Fault::OverCapacity,      "Text exceeds memo capacity.", Box::Memo1, Pic::Question, Box::Previous, Pic::Previous},
    {"text_utf8",                File::Text, Fault::Utf8,              "",       Box::Utf8Bytes, Pic::Question, Box::Utf8Bytes, Pic::Question},
    // At question 1 the text was loaded at start-up, before it was removed.
    {"text_removed_after_shown", File::Text, Fault::RemovedAfterShown, kMissing, Box::Question, Pic::Question, Box::Previous, Pic::Previous},
    {"pic_missing",              File::Pic,  Fault::Missing,           kMissing,  Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"pic_folder",               File::Pic,  Fault::FolderInPlace,     kDenied,   Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"pic_empty",                File::Pic,  Fault::Empty,             "",        Box::Question, Pic::None,     Box::Question, Pic::None},
    {"pic_random_bytes",         File::Pic,  Fault::RandomBytes,       kNotValid, Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"pic_cut_in_header",        File::Pic,  Fault::CutInHeader,       kReadError, Box::Memo1,   Pic::None,     Box::Question, Pic::Previous},
    {"pic_cut_in_palette",       File::Pic,  Fault::CutInPalette,      kReadError, Box::Memo1,   Pic::None,     Box::Question, Pic::Previous},
    {"pic_cut_in_pixels",        File::Pic,  Fault::CutInPixels,       "",        Box::Question, Pic::TopRowsBlack, Box::Question, Pic::TopRowsBlack},
    {"pic_bad_signature",        File::Pic,  Fault::BadSignature,      kNotValid, Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"pic_bad_planes",           File::Pic,  Fault::BadPlanes,         kNotValid, Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"pic_removed_after_shown",  File::Pic,  Fault::RemovedAfterShown, kMissing,  Box::Question, Pic::Question, Box::Question, Pic::Previous},
    {"key_missing",              File::Key,  Fault::Missing,           "File not found.",     Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Refused},
    {"key_folder",               File::Key,  Fault::FolderInPlace,     "File access denied.", Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Refused},
    {"key_empty",                File::Key,  Fault::Empty,             "",                    Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Spoiled},
    {"key_random_bytes",         File::Key,  Fault::RandomBytes,       "",                    Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Spoiled},
    {"key_utf8",                 File::Key,  Fault::Utf8,              "",                    Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Spoiled},
    {"key_removed_after_shown",  File::Key,  Fault::RemovedAfterShown, "File not found.",     Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Refused},
    };
#ifndef _WIN32
    // A FIFO in a file's place is refused at once, without waiting for a writer.
    rows.insert(rows.end(), {
    {"text_fifo",                File::Text, Fault::FifoInPlace,       kDenied,  Box::Memo1,    Pic::Question, Box::Previous, Pic::Previous},
    {"pic_fifo",                 File::Pic,  Fault::FifoInPlace,       kDenied,   Box::Memo1,    Pic::None,     Box::Question, Pic::Previous},
    {"key_fifo",                 File::Key,  Fault::FifoInPlace,       "File access denied.", Box::Question, Pic::Question, Box::Question, Pic::Question, Answer::Refused},
    });
#endif
    return rows;
}();
// clang-format on

std::string Relative(File file, int n) {
    const std::string number = std::to_string(n);
    switch (file) {
        case File::Text:
            return "Question/Question " + number + ".txt";
        case File::Pic:
            return "Pic/Pic " + number + ".bmp";
        case File::Key:
            return "Answer/Answer " + number + ".txt";
    }
    return {};
}

// The program asks for question 1's picture as ".Bmp".
std::string Asked(File file, int n) {
    return file == File::Pic && n == 1 ? "Pic/Pic 1.Bmp" : Relative(file, n);
}

std::string Filled(std::string text, const TempDir& dir, File file, int n) {
    const auto put = [&](const std::string& name, const std::string& value) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), value);
    };
    put("{asked}", dir.HostPathOf(Asked(file, n)));
#ifdef _WIN32
    put("{disk}", dir.HostPathOf(Asked(file, n)));  // Windows names a file as it was asked for
#else
    put("{disk}", dir.HostPathOf(Relative(file, n)));  // the lookup spells what it found as on disk
#endif
    put("{no-such-file}", NoSuchFileText());
    put("{no-such-folder}", NoSuchFolderText());
    put("{denied}", DeniedText());
    return text;
}

// Noise for a file: 2000 bytes with no zero byte and no line end, then a zero byte and more
// noise of any bytes. Never "BM".
const std::string kNoiseShown = [] {
    std::string bytes;
    unsigned state = 12345;
    while (bytes.size() < 2000) {
        state = state * 1103515245 + 12345;
        const auto byte = static_cast<unsigned char>((state >> 16) & 0xFF);
        if (byte >= 0x20 && byte != 0x7F && byte != 0x98)
            bytes += static_cast<char>(byte);  // 0x98 has no character
    }
    bytes[0] = 'Z';
    return bytes;
}();
const std::string kNoise = kNoiseShown + std::string(1, '\0') + "\r\n\x01\xFF" + kNoiseShown;

std::string Utf8TextBytes(int n) {
    return "Вопрос номер " + std::to_string(n) + "\r\n";
}

// A whole data set in a scratch folder, the error box's texts collected, the screens gone after
// each test.
template <typename Param>
class ScreensOnADataSet : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        WriteDataSet(dir_);
        TestRun = {};
        Application->SetErrorReporter(
            [this](const std::string& text) { reports_.push_back(text); });
    }
    void TearDown() override { DestroyScreens(); }
    TempDir dir_;
    std::vector<std::string> reports_;
};

class FaultMatrix : public ScreensOnADataSet<std::tuple<FaultCase, int>> {
  protected:
    void Apply(File file, Fault fault, int n) {
        const std::string relative = Relative(file, n);
        const fs::path path = dir_.Path() / relative;
        switch (fault) {
            case Fault::Missing:
                fs::remove(path);
                break;
            case Fault::FolderInPlace:
                fs::remove(path);
                dir_.MakeDir(relative);
                break;
            case Fault::FifoInPlace:
#ifndef _WIN32
                fs::remove(path);
                dir_.MakeFifo(relative);
#endif
                break;
            case Fault::Empty:
                dir_.Write(relative, "");
                break;
            case Fault::RandomBytes:
                dir_.Write(relative, kNoise);
                break;
            case Fault::CutInHeader:
                dir_.Write(relative, Picture(n).substr(0, 30));
                break;
            case Fault::CutInPalette:
                dir_.Write(relative, Picture(n).substr(0, 14 + 40 + 512));
                break;
            case Fault::CutInPixels:
                dir_.Write(relative, Picture(n).substr(0, 14 + 40 + 1024 + 400 * 100));
                break;
            case Fault::BadSignature:
                dir_.Write(relative, "BA" + Picture(n).substr(2));
                break;
            case Fault::BadPlanes: {
                std::string bytes = Picture(n);
                bytes[26] = 2;
                dir_.Write(relative, bytes);
                break;
            }
            case Fault::OverCapacity:
                // Text past the capacity, then a hole up to 4 GiB: nothing may read it whole.
                dir_.Write(relative, std::string(MemoCapacity + 16, 'x'));
                fs::resize_file(path, 4ull << 30);
                break;
            case Fault::Utf8:
                dir_.Write(relative,
                           file == File::Key ? std::string("А\r\nВ\r\n") : Utf8TextBytes(n));
                break;
            case Fault::RemovedAfterShown:
                break;
        }
    }

    void PutBack(File file, int n) {
        fs::remove_all(dir_.Path() / Relative(file, n));
        if (file == File::Text) WriteQuestion(dir_, n);
        if (file == File::Pic) WritePicture(dir_, n);
        if (file == File::Key) WriteKey(dir_, n);
    }

    // Presses "Ответить" and checks that it took less than a second.
    void AnswerNow() {
        const auto start = Clock::now();
        Click(*Form2->Button2);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1))
            << "an answer took more than a second";
    }
    void TickRight() {
        Click(*Form2->CheckBox1);
        Click(*Form2->CheckBox3);
    }

    void ExpectShown(Box box, Pic pic, int n) {
        std::string text;
        switch (box) {
            case Box::Question:
                text = QuestionShown(n);
                break;
            case Box::Previous:
                text = QuestionShown(n - 1);
                break;
            case Box::Memo1:
                text = "Memo1";
                break;
            case Box::Empty:
                text = "";
                break;
            case Box::Utf8Bytes:
                text = Cp1251ToUtf8("Вопрос номер " + std::to_string(n));
                break;
            case Box::BytesBeforeZero:
                text = Cp1251ToUtf8(kNoiseShown);
                break;
        }
        EXPECT_EQ(Cp1251ToUtf8(Form2->Memo1->Text()), text);
        const TBitmap& picture = Form2->Image1->Picture();
        switch (pic) {
            case Pic::Question:
                ASSERT_GT(picture.Width, 0);
                EXPECT_EQ(picture.At(1, 1), PictureColour(n));
                break;
            case Pic::Previous:
                ASSERT_GT(picture.Width, 0);
                EXPECT_EQ(picture.At(1, 1), PictureColour(n - 1));
                break;
            case Pic::None:
                EXPECT_EQ(picture.Width, 0);
                break;
            case Pic::TopRowsBlack:
                ASSERT_EQ(picture.Height, 240);
                EXPECT_EQ(picture.At(1, 1), 0xFF000000u);
                EXPECT_EQ(picture.At(1, 239), PictureColour(n));
                break;
        }
    }

    std::string Caption() {
        return Cp1251ToUtf8(Form2->Label1->Caption());
    }
};

TEST_P(FaultMatrix, WholeRun) {
    const auto& [row, n] = GetParam();
    const std::string report = Filled(row.report, dir_, row.file, n);
    const bool removedLater = row.fault == Fault::RemovedAfterShown;
    if (!removedLater) Apply(row.file, row.fault, n);

    const auto start = Clock::now();
    CreateScreens(*Application);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "start-up took more than a second";
    // Clicks go to windows the window manager has made active, as a person's do: an activation
    // arriving between a button's press and release takes the focus from it and cancels it.
    Form1->Show();
    ASSERT_TRUE(WaitUntilActive(*Form1));
    Click(*Form1->Button1);
    ASSERT_TRUE(WaitUntilActive(*Form2));

    std::vector<std::string> expected;
    if (n == 1 && row.file != File::Key) {
        if (!removedLater && !report.empty()) expected.push_back(report);
        // A failure at start-up stops before the caption.
        EXPECT_EQ(Caption(), expected.empty() ? "Вопрос: 1 из 15" : "Вопрос:");
        ExpectShown(row.startBox, row.startPic, 1);
        if (removedLater) fs::remove(dir_.Path() / Relative(row.file, n));
    }
    EXPECT_EQ(reports_, expected);

    int spoiled = 0;
    for (int q = 1; q <= QuestionCount; ++q) {
        const bool keyNow = row.file == File::Key && q == n;
        const bool nextIsN = row.file != File::Key && q == n - 1;
        if (removedLater && (keyNow || nextIsN)) fs::remove(dir_.Path() / Relative(row.file, n));
        TickRight();
        AnswerNow();
        if (keyNow && row.answer == Answer::Refused) {
            expected.push_back(report);
            EXPECT_EQ(reports_, expected);
            EXPECT_EQ(TestRun.QuestionNumber, n);
            EXPECT_EQ(TestRun.CorrectCount, 2 * (n - 1));
            EXPECT_TRUE(Form2->CheckBox1->Checked() && Form2->CheckBox3->Checked());
            EXPECT_EQ(Caption(), "Вопрос: " + std::to_string(n) + " из 15");
            ExpectShown(Box::Question, Pic::Question, n);
            PutBack(row.file, n);
            AnswerNow();  // the same question, now with its key
        }
        if (keyNow && row.answer == Answer::Spoiled) ++spoiled;
        if (nextIsN) {
            EXPECT_EQ(Caption(), "Вопрос: " + std::to_string(n) + " из 15");
            for (const TCheckBox* box : Form2->CheckBoxes()) EXPECT_FALSE(box->Checked());
            if (!report.empty()) expected.push_back(report);
            ExpectShown(row.laterBox, row.laterPic, n);
            EXPECT_EQ(reports_, expected);
        }
    }
    EXPECT_EQ(reports_, expected);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(TestRun.CorrectCount, 30 - 2 * spoiled);
    EXPECT_EQ(TestRun.ErrorCount, 2 * spoiled);
}

INSTANTIATE_TEST_SUITE_P(Files, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1, 8, 15)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_at_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A whole folder missing: each of its files fails where it is needed.
struct FolderCase {
    const char* name;
    const char* folder;
    File file;
};

class MissingFolder : public ScreensOnADataSet<FolderCase> {};

TEST_P(MissingFolder, EachFileFailsWhereItIsNeeded) {
    const FolderCase& row = GetParam();
    fs::remove_all(dir_.Path() / row.folder);
    CreateScreens(*Application);
    Form1->Show();
    ASSERT_TRUE(WaitUntilActive(*Form1));
    Click(*Form1->Button1);
    ASSERT_TRUE(WaitUntilActive(*Form2));
    const auto missing = [&](int n) { return Filled(kNoFolder, dir_, row.file, n); };
    std::vector<std::string> expected;
    if (row.file != File::Key) expected.push_back(missing(1));
    for (int q = 1; q <= QuestionCount; ++q) {
        Click(*Form2->CheckBox1);
        Click(*Form2->CheckBox3);
        Click(*Form2->Button2);
        if (row.file == File::Key && q == 1) {
            // No Answer folder: the key's path leads nowhere.
            expected.push_back("Invalid filename.");
            EXPECT_EQ(reports_, expected);
            EXPECT_EQ(TestRun.QuestionNumber, 1);
            for (int n = 1; n <= QuestionCount; ++n) WriteKey(dir_, n);
            Click(*Form2->Button2);
        }
        if (row.file != File::Key && q < QuestionCount) expected.push_back(missing(q + 1));
        EXPECT_EQ(reports_, expected);
    }
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(TestRun.CorrectCount, 30);
    EXPECT_EQ(TestRun.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolder,
                         ::testing::Values(FolderCase{"question_folder", "Question", File::Text},
                                           FolderCase{"pic_folder", "Pic", File::Pic},
                                           FolderCase{"answer_folder", "Answer", File::Key}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest::screens
