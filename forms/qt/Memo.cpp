#include "forms/Memo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

QPlainTextEdit* Widget(const TControl& control) {
    return static_cast<QPlainTextEdit*>(control.Native().widget);
}

}  // namespace

TMemo::TMemo(TForm* owner, int left, int top, int width, int height, const std::string& text)
    : TControl(owner, left, top, width, height) {
    auto* memo = new QPlainTextEdit(ClientOf(owner));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    SetNative(std::make_unique<NativeControl>(NativeControl{memo}));
    SetText(text);
    Place(memo, left, top, width, height);
}

void TMemo::SetFont(const TFont& font) {
    ApplyFont(Widget(*this), font);
}

std::string TMemo::Text() const {
    // The raw text: toPlainText() would turn no-break spaces into spaces.
    QString text = Widget(*this)->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    return FromQt(text);
}

void TMemo::SetText(const std::string& text) {
    Widget(*this)->setPlainText(ToQt(text));
}

}  // namespace geotest::forms
