#include "forms/qt/Native.h"

#include <xcb/xcb.h>
#include <QPainter>
#include <QPalette>
#include <cstdlib>
#include <string_view>

#include "forms/Form.h"
#include "platform/Cp1251.h"

namespace geotest::forms {
namespace {

// The X connection, or none on another window system (offscreen has the interface but none).
xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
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

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    widget->show();
}

QWidget* ClientOf(TForm* form) {
    return form->Native().client;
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
