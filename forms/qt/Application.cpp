#include "forms/Application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>

#include "forms/Form.h"
#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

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

// Roles a screen reader should hear: a form is a window (a frame), a picture area an image.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* image = dynamic_cast<ImageWidget*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

bool TApplication::HasDesktop(std::string* display) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A platform chosen on purpose (offscreen, for tests and previews), or a Wayland session.
    if (set("QT_QPA_PLATFORM") && std::string_view(std::getenv("QT_QPA_PLATFORM")) != "xcb")
        return true;
    if (set("WAYLAND_DISPLAY")) return true;
    if (!set("DISPLAY")) return false;
    // The X server named may be gone (a closed session, a remote login without forwarding).
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached) *display = std::getenv("DISPLAY");
    return reached;
}

void TApplication::UseOffscreen() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

TApplication::TApplication(int& argc, char** argv)
    : native_(std::make_unique<NativeApplication>()) {
    native_->qt = std::make_unique<QApplication>(argc, argv);
    // Closing the main window ends the program, hiding the others does not.
    QApplication::setQuitOnLastWindowClosed(false);
    SubstituteFonts();
    // The program speaks Russian, so Qt's own texts (an edit box's menu, standard buttons) do
    // too, whatever the desktop's language.
    if (native_->translator.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&native_->translator);
    }
    QAccessible::installFactory(AccessibleFactory);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    QAccessible::removeFactory(AccessibleFactory);
    Application = nullptr;
}

void TApplication::SetIcon(const char* const* xpm) {
    QApplication::setWindowIcon(QIcon(QPixmap(xpm)));
}

int TApplication::Run() {
    // The session ending (SIGTERM, SIGHUP) ends the event loop like closing the main window.
    std::unique_ptr<QSocketNotifier> notifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated,
                         [] { QApplication::exit(0); });
        struct sigaction action {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
    }
    if (TForm* main = MainForm()) main->Show();
    return QApplication::exec();
}

void TApplication::EndLoop(int exitCode) {
    QApplication::exit(exitCode);
}

// On X11 a program's windows are all it shows in a task bar.
bool TApplication::HasTaskBarEntry() const {
    return false;
}

}  // namespace geotest::forms
