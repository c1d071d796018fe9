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
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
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

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// The dots per inch the desktop asks for (Xft.dpi in the X resources), or 0 when it asks none.
double DesktopDpi() {
    double dpi = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const auto cookie = xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                             XCB_ATOM_STRING, 0, 1 << 16);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
            const std::string resources(
                static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
            constexpr std::string_view key = "Xft.dpi:";
            for (std::size_t at = 0; at < resources.size();) {
                const std::size_t end = std::min(resources.find('\n', at), resources.size());
                if (resources.compare(at, key.size(), key) == 0)
                    dpi = std::strtod(resources.c_str() + at + key.size(), nullptr);
                at = end + 1;
            }
        }
    }
    xcb_disconnect(connection);
    return dpi;
}

// Qt 6 scales by the display's setting as it is (1.25 stays 1.25) and takes the setting from
// Xft.dpi alone, 96 without it; Qt 5 only scales when told, before the application object
// exists, and without Xft.dpi goes by the X server's idea of the screen's physical size (100 on
// Xvfb), which would make the windows 4 % larger than on Qt 6.
void ScaleAsQt6() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 =
        platform == nullptr || *platform == '\0' || std::string_view(platform) == "xcb";
    if (x11 && std::getenv("QT_FONT_DPI") == nullptr) {
        const double dpi = DesktopDpi();
        ::setenv("QT_FONT_DPI", std::to_string(dpi > 0 ? static_cast<int>(dpi + 0.5) : 96).c_str(),
                 1);
    }
}
#endif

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
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    ScaleAsQt6();
#endif
    native_->qt = std::make_unique<QApplication>(argc, argv);
    // Closing the main window ends the program, hiding the others does not.
    QApplication::setQuitOnLastWindowClosed(false);
    SubstituteFonts();
    // The program speaks Russian, so Qt's own texts (an edit box's menu, standard buttons) do
    // too, whatever the desktop's language.
    if (native_->translator.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
#else
                                 QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
#endif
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
