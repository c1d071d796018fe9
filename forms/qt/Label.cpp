#include "forms/Label.h"

#include <QFontInfo>
#include <QLabel>
#include <algorithm>

#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

QLabel* Widget(const TControl& control) {
    return static_cast<QLabel*>(control.Native().widget);
}

}  // namespace

TLabel::TLabel(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : TControl(owner, left, top, width, height) {
    auto* label = new QLabel(ClientOf(owner));
    label->setTextFormat(Qt::PlainText);
    SetNative(std::make_unique<NativeControl>(NativeControl{label}));
    Place(label, left, top, width, height);
    SetCaption(caption);
}

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    QLabel* label = Widget(*this);
    label->setText(ToQt(caption));
    // A label sizes itself to its caption, from its top-left corner.
    label->resize(label->sizeHint());
}

void TLabel::SetFont(const TFont& font) {
    QLabel* label = Widget(*this);
    ApplyFont(label, font);
    const bool replaced = QFontInfo(label->font()).family() != QString::fromStdString(font.Name);
    // The stand-in for a narrow face (Mistral) can be far wider than the original: scale it down
    // to the design width in one step, then by single pixels if rounding left it too wide.
    const int width = label->sizeHint().width();
    if (replaced && width > Width() + 4) {
        TFont smaller = font;
        smaller.Height = std::max(6, font.Height * Width() / width);
        ApplyFont(label, smaller);
        while (smaller.Height > 6 && label->sizeHint().width() > Width() + 4) {
            --smaller.Height;
            ApplyFont(label, smaller);
        }
    }
    label->resize(label->sizeHint());
}

}  // namespace geotest::forms
