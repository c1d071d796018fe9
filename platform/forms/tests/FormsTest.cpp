// Suite: forms and controls, offscreen, with simulated keys and clicks.
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QtTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/Failure.h"
#include "platform/forms/Forms.h"
#include "platform/tests/TempDir.h"

using namespace geotest;
using namespace geotest::forms;

namespace {

// A form of a few controls; its creation handler can be made to fail.
class TSampleForm : public TForm {
public:
    // Member initializers run before this body even though they stand below it, so the controls
    // already exist when the tab order and the click handlers are set here. They take `this` as
    // owner, which works because the TForm base is built before them.
    TSampleForm() {
        SetCaption("Sample");
        SetBounds(100, 100, 368, 284);
        SetBorderIcons({});
        SetColor(TColor::clBtnFace);
        SetFont({"MS Sans Serif", 11, TColor::clWindowText});
        SetTabOrder({Edit1, Button1, Button2, Memo1});
        Button1->OnClick = [this] { ++clicks1; };
        // The counter goes up before the throw, so a test can tell that the handler ran apart from
        // what became of its failure.
        Button2->OnClick = [this] {
            ++clicks2;
            throw Failure("File not found");
        };
    }
    void FormCreate() override {
        // Set before the possible throw, so that it is true even when the handler then fails.
        created = true;
        if (failCreate) throw Failure("I/O error 5");
    }
    TEdit* Edit1 = new TEdit(this, 8, 8, 121, 22);
    TButton* Button1 = new TButton(this, 8, 40, 75, 25, "One");
    TButton* Button2 = new TButton(this, 100, 40, 75, 25, "Two");
    TMemo* Memo1 = new TMemo(this, 8, 80, 200, 100, "Memo1");
    TImage* Image1 = new TImage(this, 210, 80, 4, 3);
    int clicks1 = 0;
    int clicks2 = 0;
    bool created = false;
    // Static because CreateForm builds the form and calls FormCreate in one go, leaving no moment
    // to set a flag on the instance. A test that sets it must clear it again, or later creation
    // handlers fail too.
    static inline bool failCreate = false;
};

}  // namespace

// Qt Test runs init before and cleanup after each test function, and for each data row, so a test
// starts with a new shown form, zero click counts and an empty reports_. Handler failures reach
// reports_ through the reporter set in init.
class FormsTest : public QObject {
    Q_OBJECT

private:
    std::vector<std::string> reports_;
    TSampleForm* form_ = nullptr;

private slots:
    void init() {
        reports_.clear();
        // Takes the place of the modal error box, which would wait for a user and hold up the run.
        Application->SetErrorReporter([this](const std::string& text) { reports_.push_back(text); });
        // Made with new and not through CreateForm, so the application object does not own it and
        // cleanup has to delete it.
        form_ = new TSampleForm;
        form_->Show();
        // Keys and focus need a window that is really up, so the tests wait for it here.
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }
    void cleanup() { delete form_; }

    void enterAndSpacePressTheFocusedButton_data() {
        // The key travels as an int, a type the data table knows, and is cast back to Qt::Key
        // where it is pressed. A row gets its own form, so a count of 1 means this key alone did
        // it.
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad_enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheFocusedButton() {
        QFETCH(int, key);
        form_->Button1->setFocus();
        QTest::keyClick(form_->Button1, Qt::Key(key));
        QCOMPARE(form_->clicks1, 1);
    }

    void enterElsewhereClicksNothing() {
        form_->Edit1->setFocus();
        QTest::keyClick(form_->Edit1, Qt::Key_Return);
        // Escape is tried as well as Return, because dialogs commonly tie the two to a default and
        // a cancel button.
        QTest::keyClick(form_->Edit1, Qt::Key_Escape);
        QCOMPARE(form_->clicks1, 0);
        QCOMPARE(form_->clicks2, 0);
        QVERIFY(!form_->Button1->isDefault());
    }

    void focusStartsOnTheFirstInTabOrderAndTabFollowsTheOrder() {
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
        // The list begins with the second control and ends with Edit1, so the last step proves
        // that the order wraps round. That step also starts in the memo, which must pass Tab on
        // and not insert it as a character.
        const std::vector<QWidget*> order = {form_->Button1, form_->Button2, form_->Memo1, form_->Edit1};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void aFailingHandlerIsReportedAndTheProgramGoesOn() {
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(form_->clicks2, 1);
        QCOMPARE(reports_, std::vector<std::string>{"File not found."});
        // The second click shows that events still reach handlers after one of them threw.
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->clicks1, 1);
    }

    void aFailingCreationHandlerIsReported() {
        TSampleForm::failCreate = true;
        TSampleForm* created = nullptr;
        // CreateForm sets the pointer before it runs the handler, so the form can be examined
        // although its creation handler failed. This form belongs to the application object and is
        // not deleted here.
        Application->CreateForm(created);
        TSampleForm::failCreate = false;
        QVERIFY(created->created);
        QCOMPARE(reports_, std::vector<std::string>{"I/O error 5."});
        QVERIFY(!created->Visible());
    }

    void closingAWindowThatIsNotMainOnlyHidesIt() {
        QVERIFY(form_->Visible());
        form_->close();
        // Hidden and not destroyed: cleanup still deletes the same object.
        QVERIFY(!form_->Visible());
    }

    void memoLinesDeleteAndAdd() {
        QCOMPARE(form_->Memo1->Lines.Count(), 1);
        QCOMPARE(form_->Memo1->Lines[0], std::string("Memo1"));
        form_->Memo1->Lines.Delete(0);
        // An empty text document still holds one empty block, so an empty memo has to be told
        // apart from a memo with one line.
        QCOMPARE(form_->Memo1->Lines.Count(), 0);
        // Byte C0 is the Cyrillic capital A in Windows-1251, expected below as Unicode. The line
        // of two spaces must come through untrimmed.
        form_->Memo1->Lines.Add("\xC0");
        form_->Memo1->Lines.Add("  ");
        QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("А\n  "));
        QVERIFY(form_->Memo1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
        QVERIFY(form_->Memo1->lineWrapMode() == QPlainTextEdit::WidgetWidth);
        QVERIFY(!form_->Memo1->isReadOnly());
    }

    void memoLoadsAQuestionTextOrKeepsItsContent() {
        testing::TempDir dir;
        // The bytes are a Russian word in Windows-1251, followed by a CR LF pair and a lone CR;
        // both must end a line, giving three lines. The later load of a missing file must leave
        // them as they are.
        dir.Write("Question/Question 1.txt", "\xC2\xEE\xEF\xF0\xEE\xF1\r\n2\r3");
        form_->Memo1->Lines.LoadFromFile("Question\\Question 1.txt");
        QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("Вопрос\n2\n3"));
        QVERIFY_THROWS_EXCEPTION(Failure, form_->Memo1->Lines.LoadFromFile("Question\\Question 2.txt"));
        QCOMPARE(form_->Memo1->toPlainText(), QString::fromUtf8("Вопрос\n2\n3"));
    }

    void imageShowsTheTopLeftPartAndKeepsItsPictureOnFailure() {
        testing::TempDir dir;
        BitmapPlan plan;
        plan.Width = 6;
        plan.Height = 5;
        for (int i = 0; i < 30; ++i) plan.Values.push_back(static_cast<std::uint32_t>(i * 0x010203));
        dir.Write("Pic/Pic 1.bmp", EncodeBitmap(plan));
        dir.Write("Pic/Pic 2.bmp", "BA not a bitmap");
        form_->Image1->LoadFromFile("Pic\\Pic 1.Bmp");
        QCOMPARE(form_->Image1->Picture().size(), QSize(4, 3));
        // Pixel (3, 2) is value 2 * 6 + 3 = 15, colour 0F1E2D. The step from row to row is the
        // file's width of 6, not the area's 4.
        QCOMPARE(form_->Image1->Picture().pixel(3, 2), 0xFF000000u | (2 * 6 + 3) * 0x010203u);
        QVERIFY_THROWS_EXCEPTION(Failure, form_->Image1->LoadFromFile("Pic\\Pic 2.bmp"));
        QCOMPARE(form_->Image1->Picture().size(), QSize(4, 3));
    }

    void windowIsSizedFromItsOuterSizeAndScrollsWhenSmaller() {
        // The outer size was 368 x 284, so the frame accounts for 8 pixels across and 34 down.
        // After shrinking to 100 x 100 the client area keeps its 360 x 250 minimum and Button2 its
        // place, which is what leaves something to scroll.
        QCOMPARE(form_->size(), QSize(360, 250));
        form_->resize(100, 100);
        QCOMPARE(form_->Client()->minimumSize(), QSize(360, 250));
        QCOMPARE(form_->Button2->geometry().topLeft(), QPoint(100, 40));
        QVERIFY(!(form_->windowFlags() & Qt::WindowSystemMenuHint));
    }
};

int main(int argc, char** argv) {
    // Built before the test object because widgets need a running Qt application; being declared
    // first, it is also destroyed last.
    TApplication application(argc, argv);
    FormsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormsTest.moc"
