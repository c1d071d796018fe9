/*
 * Backs a multi-line edit box with a QPlainTextEdit whose document is the one store of the text.
 * Text and SetText convert to and from Windows-1251, while UnicodeText and SetUnicodeText carry
 * UTF-8 past that conversion. Edits in the widget call Change; both setters block the signal, so
 * setting text from code does not.
 */
#include "forms/Memo.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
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
    // This has to come before SetText, which finds the widget through Native().
    SetNative(std::make_unique<NativeControl>(NativeControl{memo}));
    SetText(text);
    Place(memo, left, top, width, height);
    QObject::connect(memo, &QPlainTextEdit::textChanged, [this] { Change(); });
}

void TMemo::SetFont(const TFont& font) {
    ApplyFont(Widget(*this), font);
}

// The raw text: toPlainText() would turn no-break spaces into spaces.
QString RawText(const TMemo& memo) {
    QString text = Widget(memo)->document()->toRawText();
    // Raw text separates paragraphs with U+2029, so two lines a and b would otherwise come back
    // without the newline that callers split on.
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    return text;
}

std::string TMemo::Text() const {
    return FromQt(RawText(*this));
}

void TMemo::SetText(const std::string& text) {
    const QSignalBlocker quiet(Widget(*this));
    Widget(*this)->setPlainText(ToQt(text));
}

std::string TMemo::UnicodeText() const {
    const QByteArray utf8 = RawText(*this).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void TMemo::SetUnicodeText(const std::string& utf8) {
    const QSignalBlocker quiet(Widget(*this));
    Widget(*this)->setPlainText(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

}  // namespace geotest::forms
