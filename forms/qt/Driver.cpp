// The test driver on Qt: events through QTest, as the widgets would get them from the window
// system.
#include "forms/testing/Driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdlib>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/ListBox.h"
#include "forms/qt/Native.h"
#include "platform/Cp1251.h"

namespace geotest::forms::testing {

// The last argument 0 keeps a value already in the environment, so running with
// QT_QPA_PLATFORM=xcb uses a real display. Call it before the application object is made, since Qt
// reads the variable then.
void SetUpWindowSystem() {
    // No display needed unless a test asks for one.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void ProcessEvents() {
    QApplication::processEvents();
}

bool WaitUntilActive(const TForm& form) {
    // False when the window is still inactive after QTest's default timeout of five seconds.
    return QTest::qWaitForWindowActive(form.Native().window);
}

namespace {

// A person's click activates the window it falls in (the window manager sees to it); Qt 5's
// synthetic click does not, and the keys typed next would go to another window.
void ActivateWindowOf(QWidget* widget) {
    QWidget* window = widget->window();
    if (window->isActiveWindow()) return;
    window->activateWindow();
    // Whether it did is for the test to see in what the click does.
    static_cast<void>(QTest::qWaitForWindowActive(window));
}

}  // namespace

void Click(const TControl& control) {
    QWidget* widget = control.Native().widget;
    ActivateWindowOf(widget);
    // QTest clicks the centre by default. A check box answers only on its box and caption, so in a
    // wide one with a short caption the centre can miss; 5 pixels from the left edge hits the box.
    if (qobject_cast<QCheckBox*>(widget) != nullptr) {
        QTest::mouseClick(widget, Qt::LeftButton, {},
                          QPoint(5, widget->height() / 2));  // on the box
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
}

void DropFile(const TImage& image, const std::string& path) {
    QWidget* widget = image.Native().widget;
    // As Qt's drag manager delivers: only to a widget that accepts drops.
    if (!widget->acceptDrops()) return;
    // Both events keep only a pointer to this data, so it has to outlive them; sendEvent delivers
    // before it returns, which makes a local enough.
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<int>(path.size())))});
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted()) return;  // the area takes no drops: the drag ends there
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

// Does not scroll the list first, so the row has to be in view already.
void ClickItem(const TListBox& list, int index) {
    auto* widget = static_cast<QListWidget*>(list.Native().widget);
    ActivateWindowOf(widget);
    const QRect row = widget->visualItemRect(widget->item(index));
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the list widget around it.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row.center());
}

// The rectangle is relative to the list's viewport, unlike that of Bounds, and moves as the list
// scrolls.
TRect ItemBounds(const TListBox& list, int index) {
    auto* widget = static_cast<QListWidget*>(list.Native().widget);
    const QRect r = widget->visualItemRect(widget->item(index));
    return {r.left(), r.top(), r.width(), r.height()};
}

// The key goes to whichever widget has the focus, as from a keyboard; without one nothing is sent.
void Press(Key key) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) return;
    switch (key) {
        case Key::Tab:
            QTest::keyClick(target, Qt::Key_Tab);
            break;
        case Key::Return:
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case Key::Enter:
            // Qt has separate codes for the two keys: Key_Enter with the keypad modifier is the
            // keypad's, Key_Return the main one.
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Key::Space:
            QTest::keyClick(target, Qt::Key_Space);
            break;
        case Key::Escape:
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        case Key::Down:
            QTest::keyClick(target, Qt::Key_Down);
            break;
        case Key::Up:
            QTest::keyClick(target, Qt::Key_Up);
            break;
    }
}

void PressShortcut(const std::string& chord) {
    QWidget* target = QApplication::focusWidget();
    // A shortcut belongs to the window as a whole, so it can be pressed even when no widget has
    // the focus.
    if (target == nullptr) target = QApplication::activeWindow();
    if (target == nullptr) return;
    const QKeySequence sequence(QString::fromStdString(chord));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Only the first chord of the sequence is pressed.
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
#else
    // Qt 5 packs key and modifiers into one int: Ctrl+S is 0x04000053, which the mask splits into
    // the key 0x53 and the Ctrl bit 0x04000000.
    const int combination = sequence[0];
    QTest::keyClick(target, static_cast<Qt::Key>(combination & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(combination & Qt::KeyboardModifierMask));
#endif
}

void Type(const std::string& text) {
    TypeUnicode(Cp1251ToUtf8(text));
}

void TypeUnicode(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    // Goes by code points rather than UTF-16 units, so a character that takes a surrogate pair
    // still arrives whole in one key press.
    for (const uint cp : text.toUcs4()) {
        // Looked up again for each character, because handling the previous one may have moved the
        // focus or closed the window.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) return;
        const char32_t one = cp;
        const QString ch = QString::fromUcs4(&one, 1);
        // Key code 0 names no key: the widget goes by the text alone, so characters that no
        // keyboard layout offers can be typed too.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &release);
    }
}

// Reads the text from the widget itself, not the caption the control remembers, and returns it in
// Windows-1251; empty for a control that is not a button of some kind.
std::string ShownCaption(const TControl& control) {
    const auto* button = qobject_cast<const QAbstractButton*>(control.Native().widget);
    return button != nullptr ? FromQt(button->text()) : std::string();
}

const TControl* Focused() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || Application == nullptr) return nullptr;
    for (const auto& form : Application->Forms()) {
        for (const auto& control : form->Controls()) {
            // Matches the control's own widget only: focus in a widget that no control owns, such
            // as a message box's button, gives null.
            if (control->Native().widget == focus) return control.get();
        }
    }
    return nullptr;
}

// Relative to the parent widget, the same coordinates that Place takes.
TRect Bounds(const TControl& control) {
    const QRect r = control.Native().widget->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

TRect ClientArea(const TForm& form) {
    // The size without the window manager's frame, hence the origin at 0, 0.
    const QSize size = form.Native().window->size();
    return {0, 0, size.width(), size.height()};
}

bool HasIcon(const TForm& form) {
    // Looks for exactly 32 by 32 pixels; an icon that has only other sizes does not count.
    return form.Native().window->windowIcon().availableSizes().contains(QSize(32, 32));
}

namespace {

// Counts the paint events of the widget it is installed on. It holds seen by reference, so the
// function must outlive the watch.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(const std::function<void()>& seen) : seen_(seen) {}
    int drawn = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++drawn;
            // Runs before the widget handles the event, so seen finds the state that is about to
            // be drawn.
            if (seen_) seen_();
        }
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }

  private:
    const std::function<void()>& seen_;
};

}  // namespace

// Counts only paints delivered while step runs. Repaint on a shown control paints at once, but the
// update() behind a changed picture only queues a paint, so step must process events itself for
// that to count. The control must survive step, as its widget is used afterwards.
int DrawnDuring(const TControl& control, const std::function<void()>& step,
                const std::function<void()>& seen) {
    QWidget* widget = control.Native().widget;
    PaintWatch watch(seen);
    widget->installEventFilter(&watch);
    step();
    widget->removeEventFilter(&watch);
    return watch.drawn;
}

void RequestClose(const TForm& form) {
    // Sends the close event a person's click on the close button would, so the form can still
    // refuse.
    form.Native().window->close();
}

}  // namespace geotest::forms::testing
