// Suite: the Qt backend of the forms, offscreen, with simulated keys and clicks on its widgets.
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Memo.h"
#include "forms/QuestionBox.h"
#include "forms/qt/Native.h"
#include "platform/BitmapWriter.h"
#include "platform/Failure.h"
#include "testing/TempDir.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 3, 0)  // the older spelling of the same check
// The expression is taken as variadic arguments and wrapped in parentheses, so commas inside it do
// not split it into more macro arguments.
#define QVERIFY_THROWS_EXCEPTION(type, ...) QVERIFY_EXCEPTION_THROWN((__VA_ARGS__), type)
#endif

using namespace geotest;
using namespace geotest::forms;

namespace {

// A form of a few controls; its creation handler can be made to fail.
class TSampleForm : public TForm {
  public:
    // The member initializers below have already created the controls when this body runs, so the
    // tab order and the handlers can use their pointers.
    TSampleForm() {
        SetCaption("Sample");
        // This is the outer size. The tests expect a client area of 360 by 250, which leaves 8
        // pixels of width and 34 of height for the frame.
        SetBounds(100, 100, 368, 284);
        SetBorderIcons({});
        SetColor(TColor::clBtnFace);
        SetFont({"MS Sans Serif", 11, TColor::clWindowText});
        SetTabOrder({Edit1, Button1, Button2, Memo1});
        Button1->OnClick = [this] { ++clicks1; };
        Button2->OnClick = [this] {
            // Counted before the throw, so a test can tell that the handler ran even though it
            // failed.
            ++clicks2;
            throw Failure("File not found");
        };
    }
    void FormCreate() override {
        // Set before the possible failure, which lets a test tell a handler that failed from one
        // that was not called.
        created = true;
        if (failCreate) throw Failure("I/O error 5");
    }
    TEdit* Edit1 = new TEdit(this, 8, 8, 121, 22);
    TButton* Button1 = new TButton(this, 8, 40, 75, 25, "One");
    TButton* Button2 = new TButton(this, 100, 40, 75, 25, "Two");
    TMemo* Memo1 = new TMemo(this, 8, 80, 200, 100, "Memo1");
    // Smaller than the 6 by 5 bitmap that the image test loads, so that loading has to crop.
    TImage* Image1 = new TImage(this, 210, 80, 4, 3);
    int clicks1 = 0;
    int clicks2 = 0;
    bool created = false;
    // Static because CreateForm constructs the form itself: the switch must be set before there is
    // an object to set it on.
    static inline bool failCreate = false;
};

QWidget* W(const TControl* control) {
    return control->Native().widget;
}
QWidget* W(const TForm* form) {
    return form->Native().window;
}
QPlainTextEdit* Memo(const TSampleForm* form) {
    return static_cast<QPlainTextEdit*>(W(form->Memo1));
}

}  // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// with a new visible form and an empty list of reports. Error texts go to reports_ instead of a
// message on the screen, which would wait for an answer.
class FormsTest : public QObject {
    Q_OBJECT

  private:
    std::vector<std::string> reports_;
    TSampleForm* form_ = nullptr;

  private slots:
    void init() {
        reports_.clear();
        Application->SetErrorReporter(
            [this](const std::string& text) { reports_.push_back(text); });
        form_ = new TSampleForm;
        form_->Show();
        // Focus, key and geometry checks need a window that is really up, not merely asked for.
        QVERIFY(QTest::qWaitForWindowExposed(W(form_)));
    }
    void cleanup() { delete form_; }

    void enterAndSpacePressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad_enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheFocusedButton() {
        QFETCH(int, key);
        // The button needs the focus first, as the test is about keys pressed on the focused
        // button.
        W(form_->Button1)->setFocus();
        QTest::keyClick(W(form_->Button1), Qt::Key(key));
        QCOMPARE(form_->clicks1, 1);
    }

    void enterElsewhereClicksNothing() {
        W(form_->Edit1)->setFocus();
        QTest::keyClick(W(form_->Edit1), Qt::Key_Return);
        QTest::keyClick(W(form_->Edit1), Qt::Key_Escape);
        QCOMPARE(form_->clicks1, 0);
        QCOMPARE(form_->clicks2, 0);
        // A default button would take Return from the edit box, so neither the click counts nor
        // this flag may show one.
        QVERIFY(!static_cast<QPushButton*>(W(form_->Button1))->isDefault());
    }

    void focusStartsOnTheFirstInTabOrderAndTabFollowsTheOrder() {
        QCOMPARE(QApplication::focusWidget(), W(form_->Edit1));
        // The list ends with Edit1 again to check that Tab wraps round. The step out of Memo1
        // works because the memo is set to let Tab change the focus; otherwise it would insert a
        // tab character and keep the focus.
        const std::vector<QWidget*> order = {W(form_->Button1), W(form_->Button2), W(form_->Memo1),
                                             W(form_->Edit1)};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void aFailingHandlerIsReportedAndTheProgramGoesOn() {
        QTest::mouseClick(W(form_->Button2), Qt::LeftButton);
        QCOMPARE(form_->clicks2, 1);
        // The failure must be caught before it unwinds through Qt's event handling. The thrown
        // text has no full stop; the report adds it.
        QCOMPARE(reports_, std::vector<std::string>{"File not found."});
        // A click on another button shows that events are still handled after the failure.
        QTest::mouseClick(W(form_->Button1), Qt::LeftButton);
        QCOMPARE(form_->clicks1, 1);
    }

    void aFailingCreationHandlerIsReported() {
        TSampleForm::failCreate = true;
        TSampleForm* created = nullptr;
        Application->CreateForm(created);
        // Reset before the first check, because a failed QVERIFY returns from the function and
        // would leave later forms failing too.
        TSampleForm::failCreate = false;
        // The pointer is set although FormCreate threw: the form exists, but it has not been
        // shown.
        QVERIFY(created->created);
        QCOMPARE(reports_, std::vector<std::string>{"I/O error 5."});
        QVERIFY(!created->Visible());
    }

    // Close requests while the event loop runs: which forms are shown, which one is asked to
    // close, and whether the loop then ends (with 0) or goes on.
    void closeRequests_data() {
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<bool>("otherShown");
        QTest::addColumn<bool>("closeMain");
        QTest::addColumn<bool>("ends");
        QTest::newRow("main_window_ends_the_program") << true << true << true << true;
        QTest::newRow("hidden_main_window_ends_the_program") << false << true << true << true;
        // Closing a secondary window ends the loop only when the main one is hidden. This row
        // keeps the main window up, so the loop must still be running when the timeout comes.
        QTest::newRow("other_window_hides_while_main_is_shown") << true << true << false << false;
        QTest::newRow("other_window_alone_ends_the_program") << false << true << false << true;
    }
    void closeRequests() {
        QFETCH(bool, mainShown);
        QFETCH(bool, otherShown);
        QFETCH(bool, closeMain);
        QFETCH(bool, ends);
        // The fixture's form is hidden so that it does not count as a shown window beside the two
        // made here.
        form_->Hide();
        // Clears forms that earlier tests made through CreateForm, so that the first one created
        // below is the main form.
        Application->DestroyForms();
        TSampleForm* main = nullptr;
        TSampleForm* other = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(other);
        if (mainShown) main->Show();
        if (otherShown) other->Show();
        TSampleForm* target = closeMain ? main : other;
        // Queued so that the close request arrives inside exec(), where ending the loop has an
        // effect.
        QTimer::singleShot(0, W(target), [target] { W(target)->close(); });
        QTimer timeout;  // stopped with this test, so it cannot end the next one's loop
        timeout.setSingleShot(true);
        // Code 99 marks a loop that was still running after 500 ms, which tells it apart from a
        // normal end with 0.
        QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        timeout.start(500);
        const int code = QApplication::exec();
        QCOMPARE(code, ends ? 0 : 99);
        QVERIFY(!target->Visible());
        if (!ends) QVERIFY(main->Visible());
        Application->DestroyForms();
    }

    void closingAWindowThatIsNotMainOnlyHidesIt() {
        QVERIFY(form_->Visible());
        // This form was made with new and not through CreateForm, so it is not the main one. The
        // object must outlive the close, as Visible() and cleanup still use it.
        W(form_)->close();
        QVERIFY(!form_->Visible());
    }

    void memoLinesDeleteAndAdd() {
        QCOMPARE(form_->Memo1->Lines.Count(), 1);
        QCOMPARE(form_->Memo1->Lines[0], std::string("Memo1"));
        form_->Memo1->Lines.Delete(0);
        // Deleting the last line must leave no lines at all, not one empty line.
        QCOMPARE(form_->Memo1->Lines.Count(), 0);
        // The byte C0 is the Cyrillic capital A in Windows-1251. The line of two spaces checks
        // that blanks are not trimmed.
        form_->Memo1->Lines.Add("\xC0");
        form_->Memo1->Lines.Add("  ");
        QCOMPARE(Memo(form_)->toPlainText(), QString::fromUtf8("А\n  "));
        QVERIFY(Memo(form_)->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
        QVERIFY(Memo(form_)->lineWrapMode() == QPlainTextEdit::WidgetWidth);
        QVERIFY(!Memo(form_)->isReadOnly());
    }

    void memoLoadsAQuestionTextOrKeepsItsContent() {
        testing::TempDir dir;
        // The file mixes CR LF with a lone CR, and both must end a line, giving three lines. It is
        // written with a forward slash and loaded with a backslash, so the path has to be
        // translated too.
        dir.Write("Question/Question 1.txt", "\xC2\xEE\xEF\xF0\xEE\xF1\r\n2\r3");
        form_->Memo1->Lines.LoadFromFile("Question\\Question 1.txt");
        QCOMPARE(Memo(form_)->toPlainText(), QString::fromUtf8("Вопрос\n2\n3"));
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 form_->Memo1->Lines.LoadFromFile("Question\\Question 2.txt"));
        // A missing file must throw before the memo is touched, so the earlier text is still
        // there.
        QCOMPARE(Memo(form_)->toPlainText(), QString::fromUtf8("Вопрос\n2\n3"));
    }

    void imageShowsTheTopLeftPartAndKeepsItsPictureOnFailure() {
        testing::TempDir dir;
        BitmapPlan plan;
        plan.Width = 6;
        plan.Height = 5;
        // Each pixel gets a value of its own, its index times 0x010203, so a pixel read from the
        // wrong place shows up.
        for (int i = 0; i < 30; ++i)
            plan.Values.push_back(static_cast<std::uint32_t>(i * 0x010203));
        dir.Write("Pic/Pic 1.bmp", EncodeBitmap(plan));
        dir.Write("Pic/Pic 2.bmp", "BA not a bitmap");
        // The extension differs in case from the file on disk, and the separator is a backslash;
        // both must still find it.
        form_->Image1->LoadFromFile("Pic\\Pic 1.Bmp");
        QCOMPARE(QSize(form_->Image1->Picture().Width, form_->Image1->Picture().Height),
                 QSize(4, 3));
        // Pixel (3, 2) of the six-wide source has index 2 * 6 + 3 = 15, which gives 0xFF0F1E2D
        // with full alpha. Stepping by the cropped width of 4 would read index 11 instead.
        QCOMPARE(form_->Image1->Picture().At(3, 2), 0xFF000000u | (2 * 6 + 3) * 0x010203u);
        // The widget's QImage must hold the same pixel, which checks the row copying in
        // PictureChanged.
        QCOMPARE(static_cast<ImageWidget*>(W(form_->Image1))->picture.pixel(3, 2),
                 form_->Image1->Picture().At(3, 2));
        // A file that is not a bitmap must throw and leave the picture loaded before it in place.
        QVERIFY_THROWS_EXCEPTION(Failure, form_->Image1->LoadFromFile("Pic\\Pic 2.bmp"));
        QCOMPARE(QSize(form_->Image1->Picture().Width, form_->Image1->Picture().Height),
                 QSize(4, 3));
    }

    // Rounding on scaled displays and window managers costs a device pixel or two; scroll bars
    // show only when the window is really smaller than its controls.
    // A face the desktop lacks is named by its installed substitute, looked up once.
    void hostFaces_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("installed") << "DejaVu Sans"
                                   << "DejaVu Sans" << false;
        // An installed face is returned as it was asked for, not in its installed spelling,
        // because only the lookup ignores case.
        QTest::newRow("installed_in_other_case") << "dejavu sans"
                                                 << "dejavu sans" << false;
        QTest::newRow("substituted") << "Mistral"
                                     << "Z003" << true;
        QTest::newRow("first_installed_substitute") << "Arial"
                                                    << "Liberation Sans" << true;
        // With no installed substitute the asked name is kept, and replaced is true because Qt
        // resolves it to another family.
        QTest::newRow("no_substitute") << "No Such Face"
                                       << "No Such Face" << true;
    }
    void hostFaces() {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QFETCH(bool, replaced);
        const HostFace& host = HostFaceOf(face.toStdString());
        QCOMPARE(host.family, family);
        QCOMPARE(host.replaced, replaced);
        // The same address means that the second call was answered from the cache; a map entry
        // stays where it is when others are added.
        QCOMPARE(&HostFaceOf(face.toStdString()), &host);
        QCOMPARE(MakeFont({face.toStdString(), 20, TColor::clWindowText}).family(), family);
    }

    void scrollBarsOnlyWhenReallySmaller_data() {
        QTest::addColumn<int>("shrink");
        QTest::addColumn<bool>("bars");
        QTest::newRow("design_size") << 0 << false;
        QTest::newRow("one_pixel_less") << 1 << false;
        // Up to two pixels short must be tolerated: at 358 by 248 no bar may show, while at 320 by
        // 210 both must.
        QTest::newRow("two_pixels_less") << 2 << false;
        QTest::newRow("forty_pixels_less") << 40 << true;
    }
    void scrollBarsOnlyWhenReallySmaller() {
        QFETCH(int, shrink);
        QFETCH(bool, bars);
        QScrollArea* scroll = form_->Native().scroll;
        QVERIFY(scroll != nullptr);
        W(form_)->resize(360 - shrink, 250 - shrink);
        // Lets the resize and the layout it causes take effect before the bars are looked at.
        QApplication::processEvents();
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), bars);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), bars);
    }

    // A form whose designed place would put part of it off the screen is moved onto it, and
    // one larger than the screen is made to fit (then it scrolls).
    void formsArePlacedWhollyOnTheScreen_data() {
        QTest::addColumn<QRect>("design");  // frame place and outer size
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("clientSize");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("fits_where_designed")
            << QRect(100, 100, 368, 284) << QPoint(100, 100) << QSize(360, 250);
        // QRect's right() is left + width - 1, hence the + 1. On an area of 800 by 600 at the
        // origin, the form is designed at (699, 549) and must move to (432, 316), where its frame
        // just touches the edges.
        QTest::newRow("past_the_right_and_bottom")
            << QRect(area.right() - 100, area.bottom() - 50, 368, 284)
            << QPoint(area.right() + 1 - 368, area.bottom() + 1 - 284) << QSize(360, 250);
        QTest::newRow("past_the_left_and_top") << QRect(area.left() - 30, area.top() - 20, 368, 284)
                                               << area.topLeft() << QSize(360, 250);
        // The frame is cut to the available area, so the client size is that area less the frame's
        // 8 and 34 pixels.
        QTest::newRow("larger_than_the_screen")
            << QRect(area.left() + 10, area.top() + 10, area.width() + 200, area.height() + 100)
            << area.topLeft() << QSize(area.width() - 8, area.height() - 34);
    }
    void formsArePlacedWhollyOnTheScreen() {
        QFETCH(QRect, design);
        QFETCH(QPoint, place);
        QFETCH(QSize, clientSize);
        // Hidden first, so that the new bounds are applied by the Show that follows.
        form_->Hide();
        form_->SetBounds(design.left(), design.top(), design.width(), design.height());
        form_->Show();
        QCOMPARE(W(form_)->pos(), place);
        QCOMPARE(W(form_)->size(), clientSize);
    }

    // The program speaks Russian: Qt's own texts too, whatever the desktop's language.
    void anEditBoxsMenuIsRussian() {
        std::unique_ptr<QMenu> menu(
            static_cast<QLineEdit*>(W(form_->Edit1))->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) texts << action->text();
        }
        // Guards the loop below, which would pass without checking anything if the menu were
        // empty.
        QVERIFY2(texts.size() >= 4, qPrintable(texts.join(", ")));
        for (const QString& text : texts) {
            // One Cyrillic letter is enough, as an entry may also carry a shortcut in Latin
            // letters.
            QVERIFY2(text.contains(QRegularExpression("[А-Яа-я]")), qPrintable(text));
        }
    }

    // The question box: its words whatever Qt's language, modal, each answer by its key or
    // button (answered from a timer, as the box's own loop runs).
    void questionBoxAnswers_data() {
        // Holds either a key name, Return or Escape, or the caption of the button to click.
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("return_on_the_first") << "Return" << int(TAnswer::Yes);
        QTest::newRow("escape") << "Escape" << int(TAnswer::Cancel);
        QTest::newRow("yes_button") << "Да" << int(TAnswer::Yes);
        QTest::newRow("no_button") << "Нет" << int(TAnswer::No);
        QTest::newRow("cancel_button") << "Отмена" << int(TAnswer::Cancel);
    }
    void questionBoxAnswers() {
        QFETCH(QString, press);
        QFETCH(int, answer);
        QStringList seen;
        bool modal = false;
        // The call that asks blocks until the box is answered, so the answer has to come from a
        // timer that polls for the box every 10 ms.
        QTimer answerer;  // until the box is up
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            // Stopped before answering, so that the box is recorded and answered once.
            answerer.stop();
            modal = box->windowModality() == Qt::ApplicationModal;
            // Collects the title, the text and three button captions, which makes the five entries
            // counted below.
            seen << box->windowTitle() << box->text();
            for (QAbstractButton* button : box->buttons()) seen << button->text();
            if (press == "Return" || press == "Escape") {
                QTest::keyClick(box, press == "Return" ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == press) button->click();
        });
        answerer.start();
        // Asked from the program's running loop, as a window's handler asks it (a loop ended by
        // an earlier test would end every nested one at once).
        TAnswer got = TAnswer::Cancel;
        QTimer::singleShot(0, [&] {
            got = AskYesNoCancel("\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC?", "\xD0\xE5\xE4");
            // Runs after the box's own loop has returned and ends the outer exec() below.
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        // Checked before indexing, so a box that did not appear fails the test instead of reading
        // past the list.
        QVERIFY2(seen.size() == 5, qPrintable(seen.join(", ")));
        QCOMPARE(seen[0], QString("Ред"));
        QCOMPARE(seen[1], QString("Сохранить?"));
        // The captions are looked for anywhere in the list, as the order of the buttons is not
        // part of the test.
        QVERIFY2(seen.contains("Да") && seen.contains("Нет") && seen.contains("Отмена"),
                 qPrintable(seen.join(", ")));
        QVERIFY(modal);
        QCOMPARE(int(got), answer);
    }

    void windowIsSizedFromItsOuterSizeAndScrollsWhenSmaller() {
        QCOMPARE(W(form_)->size(), QSize(360, 250));
        W(form_)->resize(100, 100);
        // The client area keeps its design size in a window of 100 by 100, so the controls stay
        // where they were placed and the window scrolls to them.
        QCOMPARE(form_->Native().client->minimumSize(), QSize(360, 250));
        QCOMPARE(W(form_->Button2)->geometry().topLeft(), QPoint(100, 40));
        // The sample form sets empty border icons, which must also remove the window menu.
        QVERIFY(!(W(form_)->windowFlags() & Qt::WindowSystemMenuHint));
    }
};

// Written out instead of using Qt Test's own main macro because the forms need a TApplication,
// which has to exist before the first widget. The result of qExec becomes the exit code, so failed
// tests make the program fail.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    FormsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormsTest.moc"
