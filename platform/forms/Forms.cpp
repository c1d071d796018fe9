#include "platform/forms/Forms.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTranslator>
#include <QVBoxLayout>
#include <exception>
#include <xcb/xcb.h>

#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/QuestionText.h"

namespace geotest::forms {

TApplication* Application = nullptr;

namespace {

// The frame the windows were designed with: 4 pixels at the sides and bottom, and a caption
// 30 pixels high from the top edge.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 30;

// A window this much smaller than its design (window managers and scaled displays round by a
// device pixel or two) still shows no scroll bars.
constexpr int kScrollSlack = 2;

int signalPipe[2] = {-1, -1};

void OnSessionSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// Replaces faces the host lacks with the nearest faces that have Cyrillic.
void SubstituteFonts() {
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("Mistral", {"Z003", "Steve Hand", "URW Chancery L"});
}

// The X connection, or none on another window system (offscreen has the interface but none).
xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Qt puts the application's name in a window's _NET_WM_NAME when its title is empty; an error
// box's caption must stay empty.
void ClearNetWmName(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const xcb_atom_t name = InternAtom(connection, "_NET_WM_NAME");
    if (name == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), name,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
}

// A title and a border to move and resize by, and nothing else: no window-menu button, which
// xfwm4 and icewm otherwise draw from the icon.
void AskForTitleAndBorderOnly(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const xcb_atom_t hints = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : std::uint32_t { kResize = 2, kMove = 4 };
    enum : std::uint32_t { kBorder = 2, kResizeHandles = 4, kTitle = 8 };
    const std::uint32_t value[5] = {kFunctions | kDecorations, kResize | kMove, kBorder | kResizeHandles | kTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints, hints,
                        32, 5, value);
    xcb_flush(connection);
}

// Roles a screen reader should hear: a form is a window (a frame), a picture area an image.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TForm*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* image = dynamic_cast<TImage*>(object)) return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

// The program speaks Russian, so Qt's own texts (an edit box's menu, standard buttons) do too,
// whatever the desktop's language.
void InstallRussianTranslation(QTranslator& translator) {
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

}  // namespace

// ---- Text and fonts ---------------------------------------------------------------------------

QString ToQt(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
std::string FromQt(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

QColor ColorOf(TColor color) {
    switch (color) {
        case TColor::clBtnFace: return QApplication::palette().color(QPalette::Button);
        case TColor::clWindowText: return QApplication::palette().color(QPalette::WindowText);
        case TColor::clPurple: return QColor(0x80, 0x00, 0x80);
    }
    return {};
}

QFont MakeFont(const TFont& font) {
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPixelSize(font.Height);
    return qfont;
}

void ApplyFont(QWidget* widget, const TFont& font) {
    widget->setFont(MakeFont(font));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ColorOf(font.Color));
    palette.setColor(QPalette::Text, ColorOf(font.Color));
    widget->setPalette(palette);
}

void SetAccessibleText(QWidget* control, const std::string& name, const std::string& description) {
    control->setAccessibleName(ToQt(name));
    control->setAccessibleDescription(ToQt(description));
}

void Place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    control->show();
}

// ---- Application ------------------------------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) {
    qt_ = std::make_unique<QApplication>(argc, argv);
    // Closing the main window ends the program, hiding the others does not.
    QApplication::setQuitOnLastWindowClosed(false);
    SubstituteFonts();
    translator_ = std::make_unique<QTranslator>();
    InstallRussianTranslation(*translator_);
    QAccessible::installFactory(AccessibleFactory);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    QAccessible::removeFactory(AccessibleFactory);
    Application = nullptr;
}

bool TApplication::AnyFormShownBut(const TForm* form) const {
    for (const auto& other : forms_) {
        if (other.get() != form && other->Visible()) return true;
    }
    return false;
}

void TApplication::SetIcon(const char* const* xpm) { QApplication::setWindowIcon(QIcon(QPixmap(xpm))); }

void TApplication::Adopt(TForm* form) { forms_.emplace_back(form); }

void TApplication::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    }
}

void TApplication::ShowException(const std::string& message) {
    const std::string shown = ErrorReportText(message);
    if (reporter_) {
        reporter_(shown);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ToQt(Title), ToQt(shown), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.winId();  // the native window exists from here on
    if (Title.empty()) ClearNetWmName(&box);
    box.exec();
}

void TApplication::Terminate() {
    if (terminator_) {
        terminator_();
        return;
    }
    std::fflush(nullptr);
    ::_exit(0);
}

int TApplication::Run() {
    // The session ending (SIGTERM, SIGHUP) ends the event loop like closing the main window.
    std::unique_ptr<QSocketNotifier> notifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { QApplication::exit(0); });
        struct sigaction action {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
    }
    if (TForm* main = MainForm()) main->Show();
    const int code = QApplication::exec();
    return code;
}

// ---- Form -------------------------------------------------------------------------------------

TForm::TForm() : QWidget(nullptr, Qt::Window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    client_ = new QWidget;
    scroll_->setWidget(client_);
    layout->addWidget(scroll_);
    SetBorderIcons({});
}

void TForm::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }
std::string TForm::Caption() const { return FromQt(windowTitle()); }

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    const QSize clientSize(outerWidth - 2 * kFrameWidth, outerHeight - kFrameWidth - kCaptionHeight);
    // The controls need the design size; below it the window scrolls.
    client_->setMinimumSize(clientSize);
    designPlace_ = QRect(left, top, outerWidth, outerHeight);
    resize(clientSize);
    move(left, top);
}

void TForm::resizeEvent(QResizeEvent* event) {
    // Scroll bars only when the window is really smaller than its controls; a device pixel or
    // two lost to rounding must not turn them on.
    const QSize design = client_->minimumSize();
    const QSize size = event->size();
    const bool scroll = size.width() < design.width() - kScrollSlack || size.height() < design.height() - kScrollSlack;
    const Qt::ScrollBarPolicy policy = scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroll_->setHorizontalScrollBarPolicy(policy);
    scroll_->setVerticalScrollBarPolicy(policy);
    QWidget::resizeEvent(event);
}

void TForm::PlaceOnScreen() {
    // The designed place, unless part of the window would then be off the screen's available
    // area (a scaled display, a small screen): then as near to it as fits, and no larger.
    QScreen* screen = QGuiApplication::screenAt(designPlace_.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize frame(designPlace_.width() - client_->minimumWidth(), designPlace_.height() - client_->minimumHeight());
    const QSize outer(std::min(designPlace_.width(), area.width()), std::min(designPlace_.height(), area.height()));
    const int left = std::clamp(designPlace_.left(), area.left(), area.left() + area.width() - outer.width());
    const int top = std::clamp(designPlace_.top(), area.top(), area.top() + area.height() - outer.height());
    if (outer != designPlace_.size()) resize(outer - frame);
    move(left, top);
}

void TForm::SetBorderIcons(std::initializer_list<TBorderIcon> icons) {
    bool systemMenu = false;
    for (const TBorderIcon icon : icons) systemMenu = systemMenu || icon == TBorderIcon::biSystemMenu;
    // Without a system menu the title bar shows no buttons at all.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

void TForm::SetColor(TColor color) {
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, ColorOf(color));
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) { ApplyFont(this, font); }

void TForm::SetTabOrder(std::initializer_list<QWidget*> controls) {
    tabOrder_.assign(controls.begin(), controls.end());
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) QWidget::setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
}

void TForm::Show() {
    if (!isVisible()) {
        PlaceOnScreen();
        AskForTitleAndBorderOnly(this);
    }
    show();
    activateWindow();
    if (!tabOrder_.empty()) tabOrder_.front()->setFocus(Qt::OtherFocusReason);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the event loop; any other window is only hidden, unless that
    // would leave the program with no window at all: on X11 no task-bar entry would remain to
    // end it by, so it ends here as Close on that entry would.
    event->accept();
    if (Application == nullptr) return;
    if (Application->MainForm() == this || !Application->AnyFormShownBut(this)) QApplication::exit(0);
}

// ---- Controls ---------------------------------------------------------------------------------

TLabel::TLabel(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : QLabel(owner->Client()), designWidth_(width) {
    setTextFormat(Qt::PlainText);
    Place(this, left, top, width, height);
    SetCaption(caption);
}

void TLabel::SetCaption(const std::string& caption) {
    setText(ToQt(caption));
    // A label sizes itself to its caption, from its top-left corner.
    resize(sizeHint());
}

void TLabel::SetFont(const TFont& font) {
    ApplyFont(this, font);
    const bool replaced = QFontInfo(this->font()).family() != QString::fromStdString(font.Name);
    // The stand-in for a narrow face (Mistral) can be far wider than the original: scale it down
    // to the design width in one step, then by single pixels if rounding left it too wide.
    const int width = sizeHint().width();
    if (replaced && width > designWidth_ + 4) {
        TFont smaller = font;
        smaller.Height = std::max(6, font.Height * designWidth_ / width);
        ApplyFont(this, smaller);
        while (smaller.Height > 6 && sizeHint().width() > designWidth_ + 4) {
            --smaller.Height;
            ApplyFont(this, smaller);
        }
    }
    resize(sizeHint());
}

TEdit::TEdit(TForm* owner, int left, int top, int width, int height) : QLineEdit(owner->Client()) {
    Place(this, left, top, width, height);
}

TButton::TButton(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : QPushButton(ToQt(caption), owner->Client()) {
    setAutoDefault(false);
    setDefault(false);
    Place(this, left, top, width, height);
    QObject::connect(this, &QPushButton::clicked, [this] {
        if (OnClick && Application != nullptr) Application->RunHandler(OnClick);
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TCheckBox::TCheckBox(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : QCheckBox(ToQt(caption), owner->Client()) {
    Place(this, left, top, width, height);
}

TMemo::TMemo(TForm* owner, int left, int top, int width, int height, const std::string& text)
    : QPlainTextEdit(owner->Client()) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setPlainText(ToQt(text));
    Place(this, left, top, width, height);
}

void TMemo::SetFont(const TFont& font) { ApplyFont(this, font); }

std::vector<QString> TMemoLines::Get() const {
    const QString text = memo_.toPlainText();
    std::vector<QString> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QChar('\n'))) lines.push_back(line);
    return lines;
}

void TMemoLines::Set(const std::vector<QString>& lines) {
    QStringList list(lines.begin(), lines.end());
    memo_.setPlainText(list.join(QChar('\n')));
}

int TMemoLines::Count() const { return static_cast<int>(Get().size()); }
std::string TMemoLines::operator[](int index) const { return FromQt(Get().at(static_cast<std::size_t>(index))); }

void TMemoLines::LoadFromFile(const std::string& formedPath) {
    const TextLines lines = LoadQuestionText(formedPath);
    std::vector<QString> converted;
    converted.reserve(lines.size());
    for (const std::string& line : lines) converted.push_back(ToQt(line));
    Set(converted);
}

void TMemoLines::Delete(int index) {
    std::vector<QString> lines = Get();
    if (index < 0 || index >= static_cast<int>(lines.size())) throw Failure("List index out of bounds (" + std::to_string(index) + ")");
    lines.erase(lines.begin() + index);
    Set(lines);
}

void TMemoLines::Add(const std::string& line) {
    std::vector<QString> lines = Get();
    lines.push_back(ToQt(line));
    Set(lines);
}

TImage::TImage(TForm* owner, int left, int top, int width, int height) : QWidget(owner->Client()) {
    Place(this, left, top, width, height);
}

void TImage::LoadFromFile(const std::string& formedPath) {
    const TBitmap bitmap = LoadBitmapFile(formedPath, width(), height());
    QImage image;
    if (bitmap.Width > 0) {
        image = QImage(bitmap.Width, bitmap.Height, QImage::Format_RGB32);
        for (int y = 0; y < bitmap.Height; ++y) {
            std::memcpy(image.scanLine(y), bitmap.Pixels.data() + static_cast<std::size_t>(y) * bitmap.Width,
                        static_cast<std::size_t>(bitmap.Width) * 4);
        }
    }
    picture_ = std::move(image);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace geotest::forms
