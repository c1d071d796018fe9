#include "forms/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

// The frame the windows were designed with: 4 pixels at the sides and bottom, and a caption
// 30 pixels high from the top edge.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 30;

// A window this much smaller than its design (window managers and scaled displays round by a
// device pixel or two) still shows no scroll bars.
constexpr int kScrollSlack = 2;

}  // namespace

FormWindow::FormWindow(TForm& form) : QWidget(nullptr, Qt::Window), form_(form) {}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();  // hides the window
    if (Application != nullptr) Application->FormClosed(form_);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    // Scroll bars only when the window is really smaller than its controls; a device pixel or
    // two lost to rounding must not turn them on.
    const NativeForm& native = form_.Native();
    const QSize design = native.client->minimumSize();
    const QSize size = event->size();
    const bool scroll = size.width() < design.width() - kScrollSlack ||
                        size.height() < design.height() - kScrollSlack;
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
    native_->scroll->setWidgetResizable(true);
    native_->scroll->setFocusPolicy(Qt::NoFocus);
    native_->client = new QWidget;
    native_->scroll->setWidget(native_->client);
    layout->addWidget(native_->scroll);
    SetBorderIcons({});
}

TForm::~TForm() {
    controls_.clear();
    delete native_->window;
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    native_->window->setWindowTitle(ToQt(caption));
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    const QSize clientSize(outerWidth - 2 * kFrameWidth,
                           outerHeight - kFrameWidth - kCaptionHeight);
    // The controls need the design size; below it the window scrolls.
    native_->client->setMinimumSize(clientSize);
    native_->designPlace = QRect(left, top, outerWidth, outerHeight);
    native_->window->resize(clientSize);
    native_->window->move(left, top);
}

void TForm::SetBorderIcons(std::initializer_list<TBorderIcon> icons) {
    bool systemMenu = false;
    for (const TBorderIcon icon : icons)
        systemMenu = systemMenu || icon == TBorderIcon::biSystemMenu;
    // Without a system menu the title bar shows no buttons at all.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    native_->window->setWindowFlags(flags);
}

void TForm::SetColor(TColor color) {
    QPalette palette = native_->client->palette();
    palette.setColor(QPalette::Window, ColorOf(color));
    native_->client->setPalette(palette);
    native_->client->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    ApplyFont(native_->window, font);
}

void TForm::ApplyTabOrder() {
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i]->Native().widget, tabOrder_[i + 1]->Native().widget);
    }
}

namespace {

// The designed place, unless part of the window would then be off the screen's available area
// (a scaled display, a small screen): then as near to it as fits, and no larger.
void PlaceOnScreen(NativeForm& native) {
    const QRect design = native.designPlace;
    QScreen* screen = QGuiApplication::screenAt(design.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || design.isEmpty()) return;
    const QRect area = screen->availableGeometry();
    const QSize frame(design.width() - native.client->minimumWidth(),
                      design.height() - native.client->minimumHeight());
    const QSize outer(std::min(design.width(), area.width()),
                      std::min(design.height(), area.height()));
    const int left =
        std::clamp(design.left(), area.left(), area.left() + area.width() - outer.width());
    const int top =
        std::clamp(design.top(), area.top(), area.top() + area.height() - outer.height());
    if (outer != design.size()) native.window->resize(outer - frame);
    native.window->move(left, top);
}

}  // namespace

void TForm::Show() {
    QWidget* window = native_->window;
    if (!window->isVisible()) {
        PlaceOnScreen(*native_);
        AskForTitleAndBorderOnly(window);
    }
    window->show();
    window->activateWindow();
    if (!tabOrder_.empty()) tabOrder_.front()->Native().widget->setFocus(Qt::OtherFocusReason);
}

void TForm::Hide() {
    native_->window->setVisible(false);
}

bool TForm::Visible() const {
    return native_->window->isVisible();
}

}  // namespace geotest::forms
