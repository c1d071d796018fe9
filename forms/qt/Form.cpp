/*
 * Builds a form as a window holding a scroll area, which in turn holds the client widget the
 * controls sit on. SetBounds stores the design size as the client's minimum size, and resizing,
 * snapshots and placement on the screen all read it back from there, so it has to come before
 * them. Show fits the design place to the screen and focuses the first control in tab order. A
 * close request passes through CloseQuery before the application hears of it.
 */
#include "forms/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/qt/Native.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"

namespace geotest::forms {
FormWindow::FormWindow(TForm& form) : QWidget(nullptr, Qt::Window), form_(form) {}

void FormWindow::closeEvent(QCloseEvent* event) {
    // A refusal leaves the window open and FormClosed uncalled.
    if (!form_.CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();  // hides the window
    if (Application != nullptr) Application->FormClosed(form_);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    // Scroll bars only when the window is really smaller than its controls; a device pixel or
    // two lost to rounding must not turn them on.
    const NativeForm& native = form_.Native();
    const QSize design = native.client->minimumSize();
    const QSize size = event->size();
    const bool scroll = size.width() < design.width() - ScrollSlack ||
                        size.height() < design.height() - ScrollSlack;
    // Being short in one direction allows both bars, as a bar in one direction takes room from the
    // other; AsNeeded still shows just those required.
    const Qt::ScrollBarPolicy policy = scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    native.scroll->setHorizontalScrollBarPolicy(policy);
    native.scroll->setVerticalScrollBarPolicy(policy);
    QWidget::resizeEvent(event);
}

TForm::TForm() : native_(std::make_unique<NativeForm>()) {
    native_->window = new FormWindow(*this);
    auto* layout = new QVBoxLayout(native_->window);
    layout->setContentsMargins(0, 0, 0, 0);
    native_->scroll = new QScrollArea(native_->window);
    native_->scroll->setFrameShape(QFrame::NoFrame);
    // The client grows with the window but never shrinks below its minimum size; that difference
    // is what scrolls.
    native_->scroll->setWidgetResizable(true);
    // Keeps Tab from stopping at the scroll area between controls.
    native_->scroll->setFocusPolicy(Qt::NoFocus);
    native_->client = new QWidget;
    native_->scroll->setWidget(native_->client);
    layout->addWidget(native_->scroll);
    SetBorderIcons({});
}

TForm::~TForm() {
    // Controls go first, while their widgets still exist. Deleting the window then deletes the
    // scroll area, the client and whatever is left on it.
    controls_.clear();
    delete native_->window;
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    native_->window->setWindowTitle(ToQt(caption));
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    designBounds_ = {left, top, outerWidth, outerHeight};
    // Outer size less a border at each side, one at the bottom and the caption on top. With a
    // border of 4 and a caption of 23, an outer 300 by 200 would leave 292 by 173.
    const QSize clientSize(outerWidth - 2 * DesignFrameWidth,
                           outerHeight - DesignFrameWidth - DesignCaptionHeight);
    // The controls need the design size; below it the window scrolls.
    native_->client->setMinimumSize(clientSize);
    native_->designPlace = QRect(left, top, outerWidth, outerHeight);
    native_->window->resize(clientSize);
    native_->window->move(left, top);
}

TBitmap TForm::Snapshot() const {
    // The design size, not the window's present one, so a window made smaller still gives the
    // whole form.
    const QSize size = native_->client->minimumSize();
    // Rendered at one device pixel a design pixel, whatever the display's scale.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw Failure(
            Utf8ToCp1251("не удалось нарисовать окно: не хватает памяти для его картинки"));
    native_->client->ensurePolished();
    native_->client->render(&image, QPoint(), QRegion(QRect(QPoint(), size)));
    TBitmap out{size.width(), size.height(), {}};
    // The cast comes before the multiplication, so the product is not computed in int.
    out.Pixels.reserve(static_cast<std::size_t>(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 keeps each pixel as a 32-bit QRgb, so a row can be copied as it is, from
        // the top row down.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        out.Pixels.insert(out.Pixels.end(), row, row + size.width());
    }
    return out;
}

void TForm::SetBorderIcons(std::initializer_list<TBorderIcon> icons) {
    bool systemMenu = false;
    // The other icons make no difference here.
    for (const TBorderIcon icon : icons)
        systemMenu = systemMenu || icon == TBorderIcon::biSystemMenu;
    // Without a system menu the title bar shows no buttons at all.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Qt hides a visible window when its flags change, so this belongs before Show.
    native_->window->setWindowFlags(flags);
}

void TForm::SetColor(TColor color) {
    // Starts from the present palette so that the other roles keep their colours.
    QPalette palette = native_->client->palette();
    palette.setColor(QPalette::Window, ColorOf(color));
    native_->client->setPalette(palette);
    native_->client->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    ApplyFont(native_->window, font);
}

// The entry must already be in shortcuts_. The connection captures its index, not a reference, so
// the list may grow later, but entries must keep their positions.
void TForm::ShortcutAdded(std::size_t index) {
    // Qt matches a letter's chord on any keyboard layout by the key's Latin letter.
    auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(shortcuts_[index].first)),
                                   Native().window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [this, index] { RunShortcut(index); });
}

void TForm::ApplyTabOrder() {
    // Links neighbours in order: A, B, C gives A to B, then B to C. Writing i + 1 < size() instead
    // of i < size() - 1 avoids wrapping round on an empty list.
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i]->Native().widget, tabOrder_[i + 1]->Native().widget);
    }
}

namespace {

void PlaceOnScreen(NativeForm& native) {
    const QRect design = native.designPlace;
    // The screen under the design's top-left corner is used, or the primary one when that corner
    // is off every screen.
    QScreen* screen = QGuiApplication::screenAt(design.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // An empty design means SetBounds was never called, and the window stays where it is.
    if (screen == nullptr || design.isEmpty()) return;
    const QRect area = screen->availableGeometry();
    const TRect place = PlaceOnArea({design.left(), design.top(), design.width(), design.height()},
                                    {area.left(), area.top(), area.width(), area.height()});
    // Recovers the frame allowance SetBounds took off, since resize takes a size without the
    // frame. If a design 800 wide has a client of 792, the frame is 8, and a place 640 wide
    // resizes the window to 632; resizeEvent then decides on scroll bars.
    const QSize frame(design.width() - native.client->minimumWidth(),
                      design.height() - native.client->minimumHeight());
    if (place.Width != design.width() || place.Height != design.height()) {
        native.window->resize(QSize(place.Width, place.Height) - frame);
    }
    native.window->move(place.Left, place.Top);
}

}  // namespace

void TForm::Show() {
    QWidget* window = native_->window;
    // Only a hidden window is placed, so one already on the screen stays where the person moved
    // it.
    if (!window->isVisible()) {
        PlaceOnScreen(*native_);
        AskForTitleAndBorderOnly(window);
    }
    window->show();
    window->activateWindow();
    // Runs on every call, so showing a visible form again also returns the focus to its first
    // control.
    if (!tabOrder_.empty()) tabOrder_.front()->Native().widget->setFocus(Qt::OtherFocusReason);
}

void TForm::Hide() {
    // Sends no close event, so neither CloseQuery nor FormClosed runs.
    native_->window->setVisible(false);
}

bool TForm::Visible() const {
    return native_->window->isVisible();
}

}  // namespace geotest::forms
