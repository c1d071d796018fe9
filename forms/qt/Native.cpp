#include "forms/qt/Native.h"

#include <xcb/xcb.h>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QUrl>
#include <algorithm>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif
#include <cstdlib>
#include <map>
#include <string_view>

#include "forms/Form.h"
#include "forms/Image.h"
#include "platform/Cp1251.h"

namespace geotest::forms {
namespace {

// The X connection, or none on another window system (offscreen has the interface but none).
xcb_connection_t* X11Connection() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
#else
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

QString ToQt(const std::string& cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}
std::string FromQt(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

QColor ColorOf(TColor color) {
    switch (color) {
        case TColor::clBtnFace:
            return QApplication::palette().color(QPalette::Button);
        case TColor::clWindowText:
            return QApplication::palette().color(QPalette::WindowText);
        case TColor::clPurple:
            return QColor(0x80, 0x00, 0x80);
    }
    return {};
}

const HostFace& HostFaceOf(const std::string& name) {
    // Looked up once per face. A face that is not installed is named by its installed
    // substitute outright: asked for by its own name, Qt would have fontconfig sort every
    // installed face by nearness to it, once per face, which grows with the fonts a desktop has.
    static std::map<std::string, HostFace> known;
    if (const auto found = known.find(name); found != known.end()) return found->second;
    // Installed families by their case-folded names (substitutes are kept in lower case).
    static const QHash<QString, QString> installed = [] {
        QHash<QString, QString> families;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QStringList all = QFontDatabase::families();
#else
        const QStringList all = QFontDatabase().families();
#endif
        for (QString family : all) {
            // A family from two foundries is listed once for each, as "Family [foundry]".
            if (const auto bracket = family.indexOf(QLatin1String(" ["), 1); bracket > 0)
                family.truncate(bracket);
            families.insert(family.toCaseFolded(), family);
        }
        return families;
    }();
    const QString face = QString::fromStdString(name);
    HostFace host{face, false};
    if (!installed.contains(face.toCaseFolded())) {
        const QStringList substitutes = QFont::substitutes(face);
        const auto first =
            std::find_if(substitutes.begin(), substitutes.end(),
                         [](const QString& s) { return installed.contains(s.toCaseFolded()); });
        if (first != substitutes.end()) {
            host = {installed.value(first->toCaseFolded()), true};
        } else {
            // None of its substitutes either: the face Qt falls back to decides.
            host.replaced = QFontInfo(QFont(face)).family() != face;
        }
    }
    return known.emplace(name, host).first->second;
}

QFont MakeFont(const TFont& font) {
    QFont qfont(HostFaceOf(font.Name).family);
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

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    widget->show();
}

QWidget* ClientOf(TForm* form) {
    return form->Native().client;
}

namespace {

// The first local file a drag brings, or nothing.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

void ImageWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (image != nullptr && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImageWidget::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (image == nullptr || file.isEmpty()) return;
    event->acceptProposedAction();
    const QByteArray utf8 = file.toUtf8();
    image->FileDropped(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture);
}

void AskForTitleAndBorderOnly(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const xcb_atom_t hints = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    // Functions: move and resize. Decorations: border, resize handles and title; no window-menu
    // button, which xfwm4 and icewm otherwise draw from the icon.
    enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : std::uint32_t { kResize = 2, kMove = 4 };
    enum : std::uint32_t { kBorder = 2, kResizeHandles = 4, kTitle = 8 };
    const std::uint32_t value[5] = {kFunctions | kDecorations, kResize | kMove,
                                    kBorder | kResizeHandles | kTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), hints, hints, 32, 5, value);
    xcb_flush(connection);
}

void ClearNetWmName(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const xcb_atom_t name = InternAtom(connection, "_NET_WM_NAME");
    if (name == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), name, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
}

}  // namespace geotest::forms
