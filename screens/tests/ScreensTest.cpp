// Suite: the three screens, offscreen, driven as a pupil would with clicks and keys.
#include <QApplication>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "testing/TempDir.h"
#include "screens/tests/DataSetFixture.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

using namespace geotest;
using namespace geotest::forms;
using namespace geotest::screens;

namespace {

QString Q(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

using testing::Picture;
using testing::PictureColour;
using testing::WriteDataSet;

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TempDir> dir_;
    std::vector<std::string> reports_;
    int exits_ = 0;

    // Start-up as the shell does it, in the data set folder as it is now.
    void StartUp() {
        reports_.clear();
        exits_ = 0;
        TestRun = {};
        CreateScreens(*Application);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Types text as the keyboard would, Cyrillic included.
    static void Type(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    void Tick(std::initializer_list<int> options) {
        for (const int k : options) QTest::mouseClick(Form2->CheckBoxes()[static_cast<std::size_t>(k - 1)], Qt::LeftButton, {}, QPoint(5, 8));
    }
    void Answer() { QTest::mouseClick(Form2->Button2, Qt::LeftButton); }
    void Start() {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
    }

    QString MemoText(TMemo* memo) { return memo->toPlainText(); }

    void ExpectQuestionShown(int n) {
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос: %1 из 15").arg(n));
        QCOMPARE(MemoText(Form2->Memo1), testing::QuestionShown(n));
        QCOMPARE(Form2->Image1->Picture().size(), QSize(320, 240));
        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), PictureColour(n));
        for (TCheckBox* box : Form2->CheckBoxes()) QVERIFY(!box->Checked());
    }

private slots:
    void init() {
        dir_ = std::make_unique<testing::TempDir>();
        WriteDataSet(*dir_);
        Application->SetErrorReporter([this](const std::string& text) { reports_.push_back(text); });
        Application->SetTerminator([this] { ++exits_; });
    }
    void cleanup() {
        testing::DestroyScreens();
        dir_.reset();
    }

    void firstDisplay() {
        StartUp();
        QVERIFY(reports_.empty());
        QVERIFY(Form1->Visible());
        QVERIFY(!Form2->Visible());
        QVERIFY(!Form3->Visible());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(TestRun.QuestionNumber, 1);
        Start();
        QVERIFY(!Form1->Visible());
        QVERIFY(Form2->Visible());
        ExpectQuestionShown(1);
        QCOMPARE(Form2->Image1->Picture().pixel(0, 0), 0xFFFFFFFFu);  // the top-left corner
        QCOMPARE(QApplication::focusWidget(), Form2->Button1);
    }

    void wholeRunWithTypedNames() {
        StartUp();
        Type(Form1->Edit1, QString("Римский Корсаков"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
        Type(QApplication::focusWidget(), QString("Николай"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Type(QApplication::focusWidget(), QString("Андреевич"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QTest::keyClick(Form1->Button1, Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        for (int n = 1; n <= 15; ++n) {
            ExpectQuestionShown(n);
            if (n <= 10) Tick({1, 3});     // both right
            else Tick({1, 2, 4});          // one right, two wrong
            Answer();
        }
        QVERIFY(reports_.empty());
        QVERIFY(!Form2->Visible());
        QVERIFY(!Form1->Visible());
        QVERIFY(Form3->Visible());
        QCOMPARE(MemoText(Form3->Memo1),
                 QString("Римский Корсаков Николай Андреевич\n"
                         "Вы проходили тест по географии по теме \"Мировое хозяйство\"\n"
                         "Количество правильных ответов: 25\n"
                         "Количество ошибок: 10\n"
                         "Количество набранных баллов: 15\n"
                         "Это соответствует оценке: 2"));
        QCOMPARE(MemoText(Form3->Memo2),
                 QString("Плохо вы учили географию. Предлагаю сходить в библиотеку за учебником."));
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        QCOMPARE(QApplication::focusWidget(), Form3->Memo1);
    }

    void gradeAboveFiveLeavesTheCommentBoxEmpty() {
        for (int n = 1; n <= 15; ++n) {
            dir_->Write("Answer/Answer " + std::to_string(n) + ".txt", "\xC0\n\xC1\n\xC2\n");
        }
        StartUp();
        Start();
        for (int n = 1; n <= 15; ++n) {
            Tick({1, 2, 3});
            Answer();
        }
        QVERIFY(MemoText(Form3->Memo1).endsWith("Это соответствует оценке: 7"));
        QCOMPARE(MemoText(Form3->Memo2), QString());
        QCOMPARE(Form3->Memo2->Lines.Count(), 0);
    }

    void emptyNamesGiveTwoSpaces() {
        StartUp();
        Start();
        for (int n = 1; n <= 15; ++n) Answer();
        QCOMPARE(Form3->Memo1->Lines[0], std::string("  "));
        QCOMPARE(MemoText(Form3->Memo2), QString("Ужас! Вам вообще знакомо слово география?"));
    }

    void missingPicFolder() {
        std::filesystem::remove_all(dir_->Path() / "Pic");
        StartUp();
        const QString path = QString::fromStdString(dir_->Path().string());
        QCOMPARE(reports_, std::vector<std::string>{"Cannot open file \"" + dir_->Path().string() +
                                                    "/Pic/Pic 1.Bmp\". No such file or directory."});
        Start();
        QVERIFY(Form2->Image1->Picture().isNull());
        QCOMPARE(MemoText(Form2->Memo1), QString("Memo1"));
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос:"));
        QCOMPARE(TestRun.QuestionNumber, 1);
        for (int n = 1; n <= 15; ++n) {
            Tick({1});
            Answer();
            if (n < 15) {
                QCOMPARE(reports_.size(), static_cast<std::size_t>(n + 1));
                QCOMPARE(MemoText(Form2->Memo1), testing::QuestionShown(n + 1));
            }
        }
        QCOMPARE(reports_.size(), std::size_t{15});
        QVERIFY(Form3->Visible());
        QVERIFY(MemoText(Form3->Memo1).contains("Количество правильных ответов: 15\n"));
    }

    void questionOneTextMissingAtStartUp() {
        std::filesystem::remove(dir_->Path() / "Question/Question 1.txt");
        StartUp();
        QCOMPARE(reports_.size(), std::size_t{1});
        QVERIFY(reports_[0].ends_with("/Question/Question 1.txt\". No such file or directory."));
        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), PictureColour(1));
        QCOMPARE(MemoText(Form2->Memo1), QString("Memo1"));
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос:"));
    }

    void missingKeyKeepsEverythingUntilItIsThere() {
        StartUp();
        Start();
        Answer();
        Answer();
        std::filesystem::remove(dir_->Path() / "Answer/Answer 3.txt");
        Tick({1, 4});
        Answer();
        QCOMPARE(reports_, std::vector<std::string>{"File not found."});
        QCOMPARE(TestRun.QuestionNumber, 3);
        QVERIFY(Form2->CheckBox1->Checked());
        QVERIFY(Form2->CheckBox4->Checked());
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос: 3 из 15"));
        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), PictureColour(3));
        dir_->Write("Answer/Answer 3.txt", "\xC3\n");
        Answer();
        QCOMPARE(TestRun.CorrectCount, 1);
        QCOMPARE(TestRun.ErrorCount, 1);
        ExpectQuestionShown(4);
    }

    void missingTextOfTheNextQuestion() {
        std::filesystem::remove(dir_->Path() / "Question/Question 5.txt");
        StartUp();
        Start();
        for (int n = 1; n <= 3; ++n) Answer();
        Tick({1});
        Answer();
        QCOMPARE(reports_.size(), std::size_t{1});
        QVERIFY(reports_[0].ends_with("/Question/Question 5.txt\". No such file or directory."));
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос: 5 из 15"));
        QCOMPARE(MemoText(Form2->Memo1), testing::QuestionShown(4));
        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), PictureColour(4));  // loading stopped before it
        QVERIFY(!Form2->CheckBox1->Checked());
        QCOMPARE(TestRun.CorrectCount, 1);
        QCOMPARE(TestRun.QuestionNumber, 5);
    }

    void invalidPictureOfTheNextQuestion() {
        dir_->Write("Pic/Pic 6.bmp", "BA" + Picture(6).substr(2));
        StartUp();
        Start();
        for (int n = 1; n <= 5; ++n) Answer();
        QCOMPARE(reports_, std::vector<std::string>{"Bitmap image is not valid."});
        QCOMPARE(MemoText(Form2->Memo1), testing::QuestionShown(6));
        QCOMPARE(Form2->Image1->Picture().pixel(1, 1), PictureColour(5));
        QCOMPARE(Q(Form2->Label1->Caption()), QString("Вопрос: 6 из 15"));
    }

    void missingKeyOfQuestionFifteenHoldsTheResults() {
        std::filesystem::remove(dir_->Path() / "Answer/Answer 15.txt");
        StartUp();
        Start();
        for (int n = 1; n <= 15; ++n) Answer();
        QCOMPARE(reports_, std::vector<std::string>{"File not found."});
        QVERIFY(Form2->Visible());
        QVERIFY(!Form3->Visible());
        dir_->Write("Answer/Answer 15.txt", "\xC0\n");
        Answer();
        QVERIFY(!Form2->Visible());
        QVERIFY(Form3->Visible());
    }

    void tabOrderOfEachScreen() {
        StartUp();
        const auto walk = [](const std::vector<QWidget*>& order) {
            for (std::size_t i = 1; i <= order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
            }
        };
        walk({Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Button1, Form1->Button2});
        Start();
        std::vector<QWidget*> order = {Form2->Button1, Form2->Memo1, Form2->Button2};
        for (TCheckBox* box : Form2->CheckBoxes()) order.push_back(box);
        walk(order);
        Form3->ShowResults(BuildReport(TestRun));
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        walk({Form3->Memo1, Form3->Button1, Form3->Memo2});
    }

    void enterRightAfterTheQuestionScreenIsShownExits() {
        StartUp();
        Start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(exits_, 1);
        QCOMPARE(TestRun.QuestionNumber, 1);
    }

    void exitButtonsOnEveryScreen() {
        StartUp();
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        Start();
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        Form3->ShowResults(BuildReport(TestRun));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        QCOMPARE(exits_, 3);
    }

    void typedQuestionTextIsDiscardedByTheNextQuestion() {
        StartUp();
        Start();
        QTest::keyClicks(Form2->Memo1, "typed");
        Answer();
        ExpectQuestionShown(2);
    }

    void layoutOfTheScreens() {
        StartUp();
        QCOMPARE(Form1->size(), QSize(360, 250));
        QCOMPARE(Form2->size(), QSize(824, 338));
        QCOMPARE(Form3->size(), QSize(377, 382));
        QCOMPARE(Form2->CheckBox10->text(), QString("К"));
        QCOMPARE(Form2->CheckBox10->geometry(), QRect(656, 312, 33, 17));
        QCOMPARE(Form2->CheckBox3->geometry(), QRect(536, 288, 33, 17));
        QCOMPARE(Form2->Image1->geometry(), QRect(496, 8, 320, 240));
        QCOMPARE(Form3->Label1->text(), QString("Серьёзно  : - |"));
        QCOMPARE(Form3->Label2->text(), QString("С юмором  : - )"));
        QCOMPARE(Form1->windowTitle(), QString("Тест по географии"));
        QCOMPARE(Form3->windowTitle(), QString("Результаты теста по географии"));
        for (QWidget* form : std::initializer_list<QWidget*>{Form1, Form2, Form3}) {
            QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
        }
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    ScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreensTest.moc"
