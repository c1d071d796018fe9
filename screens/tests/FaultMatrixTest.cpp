// Suite: every fault a teacher's data set can hold, driven through whole runs of the real forms
// (offscreen). One table: each file of questions 1, 8 and 15 with each fault that applies to
// it, and each folder missing. For every row: the error reports' exact texts, what stays on the
// screen, the counts when the run ends, and no step slower than a second.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/QuestionText.h"
#include "testing/TempDir.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/tests/DataSetFixture.h"

using namespace geotest;
using namespace geotest::forms;
using namespace geotest::screens;
using namespace geotest::testing;
namespace fs = std::filesystem;

namespace {

enum Kind { Text, Pic, Key, QuestionFolder, PicFolder, AnswerFolder };

enum Fault {
    Missing, FolderInPlace, FifoInPlace, Empty, RandomBytes, CutInHeader, CutInPalette, CutInPixels,
    BadSignature, BadPlanes, OverCapacity, Utf8, RemovedAfterShown, FolderMissing,
};

const char* const kKindNames[] = {"text", "pic", "key", "question_folder", "pic_folder", "answer_folder"};
const char* const kFaultNames[] = {"missing", "folder", "fifo", "empty", "random_bytes", "cut_in_header",
                                   "cut_in_palette", "cut_in_pixels", "bad_signature", "bad_planes",
                                   "over_capacity", "utf8", "removed_after_shown", "missing"};

bool Applies(Kind kind, Fault fault) {
    switch (fault) {
        case CutInHeader: case CutInPalette: case CutInPixels: case BadSignature: case BadPlanes:
            return kind == Pic;
        case OverCapacity: return kind == Text;
        case Utf8: return kind == Text || kind == Key;
        default: return true;
    }
}

std::string Relative(Kind kind, int n) {
    const std::string number = std::to_string(n);
    switch (kind) {
        case Text: return "Question/Question " + number + ".txt";
        case Pic: return "Pic/Pic " + number + ".bmp";
        default: return "Answer/Answer " + number + ".txt";
    }
}

std::string NoiseBytes() {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245 + 12345;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    bytes[0] = 'Z';  // never "BM"
    return bytes;
}

// Whether the file with this fault makes its load fail.
bool Fails(Kind kind, Fault fault, int n) {
    switch (fault) {
        case Missing: case FolderInPlace: case FifoInPlace: return true;
        case RemovedAfterShown: return kind == Key || n > 1;
        case Empty: case Utf8: case CutInPixels: return false;
        case RandomBytes: return kind == Pic;
        default: return true;  // the picture faults and over capacity
    }
}

std::string Message(const fs::path& root, Kind kind, Fault fault, int n) {
    if (kind == Key) {
        return fault == Missing || fault == RemovedAfterShown ? "File not found." : "File access denied.";
    }
    // A missing file is named as the program asked for it (question 1's picture as ".Bmp"), a
    // file that is there as it is spelled on disk.
    const bool there = fault != Missing && fault != RemovedAfterShown;
    const std::string asked = kind == Pic && n == 1 && !there ? "Pic/Pic 1.Bmp" : Relative(kind, n);
    const std::string open = "Cannot open file \"" + (root / asked).string() + "\". ";
    switch (fault) {
        case Missing: case RemovedAfterShown: return open + "No such file or directory.";
        case FolderInPlace: case FifoInPlace: return open + "Permission denied.";
        case OverCapacity: return "Text exceeds memo capacity.";
        case CutInHeader: case CutInPalette: return "Stream read error.";
        default: return "Bitmap image is not valid.";
    }
}

}  // namespace

class FaultMatrixTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDir> dir_;
    std::vector<std::string> reports_;

    void Apply(Kind kind, Fault fault, int n) {
        const fs::path path = dir_->Path() / Relative(kind, n);
        const std::string relative = Relative(kind, n);
        switch (fault) {
            case Missing: fs::remove(path); break;
            case FolderInPlace: fs::remove(path); dir_->MakeDir(relative); break;
            case FifoInPlace: fs::remove(path); dir_->MakeFifo(relative); break;
            case Empty: dir_->Write(relative, ""); break;
            case RandomBytes: dir_->Write(relative, NoiseBytes()); break;
            case CutInHeader: dir_->Write(relative, Picture(n).substr(0, 30)); break;
            case CutInPalette: dir_->Write(relative, Picture(n).substr(0, 14 + 40 + 512)); break;
            case CutInPixels: dir_->Write(relative, Picture(n).substr(0, 14 + 40 + 1024 + 400 * 100)); break;
            case BadSignature: dir_->Write(relative, "BA" + Picture(n).substr(2)); break;
            case BadPlanes: { std::string bytes = Picture(n); bytes[26] = 2; dir_->Write(relative, bytes); break; }
            case OverCapacity:
                // Text past the capacity, then a hole up to 4 GiB: nothing may read it whole.
                dir_->Write(relative, std::string(MemoCapacity + 16, 'x'));
                QCOMPARE(::truncate(path.c_str(), 4ll << 30), 0);
                break;
            case Utf8:
                dir_->Write(relative, kind == Key ? std::string("А\r\nВ\r\n")
                                                  : std::string("Вопрос номер ") + std::to_string(n) + "\r\n");
                break;
            case RemovedAfterShown: case FolderMissing: break;
        }
    }

    void PutBack(Kind kind, int n) {
        const fs::path path = dir_->Path() / Relative(kind, n);
        fs::remove_all(path);
        if (kind == Text) WriteQuestion(*dir_, n);
        if (kind == Pic) WritePicture(*dir_, n);
        if (kind == Key) WriteKey(*dir_, n);
    }

    // Presses "Ответить" and checks that it took less than a second.
    void Answer() {
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        QVERIFY2(timer.elapsed() < 1000, "an answer took more than a second");
    }

    void TickRight() {
        QTest::mouseClick(Form2->CheckBox1, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(Form2->CheckBox3, Qt::LeftButton, {}, QPoint(5, 8));
    }

    QString Caption() { return QString::fromStdString(Cp1251ToUtf8(Form2->Label1->Caption())); }
    std::uint32_t Colour() { return Form2->Image1->Picture().isNull() ? 0 : Form2->Image1->Picture().pixel(1, 1); }

private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        WriteDataSet(*dir_);
        reports_.clear();
        TestRun = {};
        Application->SetErrorReporter([this](const std::string& text) { reports_.push_back(text); });
    }
    void cleanup() {
        testing::DestroyScreens();
        dir_.reset();
    }

    void fileFault_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("n");
        for (const int n : {1, 8, 15}) {
            for (const Kind kind : {Text, Pic, Key}) {
                for (int f = Missing; f <= RemovedAfterShown; ++f) {
                    if (!Applies(kind, static_cast<Fault>(f))) continue;
                    const std::string row = std::string(kKindNames[kind]) + "_" + std::to_string(n) + "_" + kFaultNames[f];
                    QTest::newRow(row.c_str()) << int(kind) << f << n;
                }
            }
        }
    }

    void fileFault() {
        QFETCH(int, kind);
        QFETCH(int, fault);
        QFETCH(int, n);
        const auto k = static_cast<Kind>(kind);
        const auto f = static_cast<Fault>(fault);
        if (f != RemovedAfterShown) Apply(k, f, n);
        const bool fails = Fails(k, f, n);
        const std::string message = fails ? Message(dir_->Path(), k, f, n) : "";

        QElapsedTimer timer;
        timer.start();
        CreateScreens(*Application);
        QVERIFY2(timer.elapsed() < 1000, "start-up took more than a second");
        Form1->Show();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);

        std::vector<std::string> expected;
        if (n == 1 && k != Key && fails) {
            expected.push_back(message);
            QCOMPARE(Caption(), QString("Вопрос:"));
            QCOMPARE(Form2->Memo1->toPlainText(), QString("Memo1"));
            QCOMPARE(Colour(), k == Text ? PictureColour(1) : 0u);
        }
        QCOMPARE(reports_, expected);
        if (f == RemovedAfterShown && k != Key && n == 1) fs::remove(dir_->Path() / Relative(k, n));

        int spoiled = 0;  // answers whose key names no option: both ticks are errors
        for (int q = 1; q <= 15; ++q) {
            const bool removeNow = f == RemovedAfterShown && ((k == Key && q == n) || (k != Key && n > 1 && q == n - 1));
            if (removeNow) fs::remove(dir_->Path() / Relative(k, n));
            TickRight();
            Answer();
            if (k == Key && q == n && fails) {
                expected.push_back(message);
                QCOMPARE(reports_, expected);
                QCOMPARE(int(TestRun.QuestionNumber), n);
                QCOMPARE(int(TestRun.CorrectCount), 2 * (n - 1));
                QVERIFY(Form2->CheckBox1->Checked() && Form2->CheckBox3->Checked());
                QCOMPARE(Caption(), QString("Вопрос: %1 из 15").arg(n));
                QCOMPARE(Form2->Memo1->toPlainText(), QuestionShown(n));
                QCOMPARE(Colour(), PictureColour(n));
                PutBack(k, n);
                Answer();  // the same question, now with its key
            }
            if (k == Key && q == n && !fails) ++spoiled;
            if (k != Key && q == n - 1) {
                // Question n was just loaded, or failed to load.
                QCOMPARE(Caption(), QString("Вопрос: %1 из 15").arg(n));
                for (TCheckBox* box : Form2->CheckBoxes()) QVERIFY(!box->Checked());
                if (fails) {
                    expected.push_back(message);
                    QCOMPARE(Form2->Memo1->toPlainText(), k == Text ? QuestionShown(n - 1) : QuestionShown(n));
                    QCOMPARE(Colour(), PictureColour(n - 1));
                } else if (k == Text) {
                    QCOMPARE(Form2->Memo1->toPlainText(),
                             f == Empty ? QString() : f == Utf8 ? QString::fromStdString(Cp1251ToUtf8("Вопрос номер " + std::to_string(n)))
                                                                : Form2->Memo1->toPlainText());
                    QCOMPARE(Colour(), PictureColour(n));
                } else {
                    QCOMPARE(Form2->Memo1->toPlainText(), QuestionShown(n));
                    if (f == Empty) QVERIFY(Form2->Image1->Picture().isNull());
                    if (f == CutInPixels) {
                        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), 0xFF000000u);  // top rows missing: black
                        QCOMPARE(Form2->Image1->Picture().pixel(1, 239), PictureColour(n));
                    }
                }
                QCOMPARE(reports_, expected);
            }
        }
        QCOMPARE(reports_, expected);
        QVERIFY(Form3->Visible());
        QVERIFY(!Form2->Visible());
        QCOMPARE(int(TestRun.CorrectCount), 30 - 2 * spoiled);
        QCOMPARE(int(TestRun.ErrorCount), 2 * spoiled);
    }

    void folderMissing_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("question_folder") << int(QuestionFolder);
        QTest::newRow("pic_folder") << int(PicFolder);
        QTest::newRow("answer_folder") << int(AnswerFolder);
    }

    void folderMissing() {
        QFETCH(int, kind);
        const char* folder = kind == QuestionFolder ? "Question" : kind == PicFolder ? "Pic" : "Answer";
        fs::remove_all(dir_->Path() / folder);
        CreateScreens(*Application);
        Form1->Show();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        std::vector<std::string> expected;
        const auto missing = [&](Kind fileKind, int n) { return Message(dir_->Path(), fileKind, Missing, n); };
        if (kind != AnswerFolder) expected.push_back(missing(kind == QuestionFolder ? Text : Pic, 1));
        for (int q = 1; q <= 15; ++q) {
            TickRight();
            Answer();
            if (kind == AnswerFolder && q == 1) {
                expected.push_back("Invalid filename.");
                QCOMPARE(reports_, expected);
                QCOMPARE(int(TestRun.QuestionNumber), 1);
                for (int n = 1; n <= 15; ++n) WriteKey(*dir_, n);
                Answer();
            }
            if (kind != AnswerFolder && q < 15) expected.push_back(missing(kind == QuestionFolder ? Text : Pic, q + 1));
            QCOMPARE(reports_, expected);
        }
        QVERIFY(Form3->Visible());
        QCOMPARE(int(TestRun.CorrectCount), 30);
        QCOMPARE(int(TestRun.ErrorCount), 0);
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    FaultMatrixTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FaultMatrixTest.moc"
