#include "forms/Label.h"

#include <QFontMetrics>
#include <QLabel>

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
    const QString caption = ToQt(caption_);
    // Measured as the label lays its text out, without setting the font on the label.
    ApplyFont(
        label,
        FittedFont(font, HostFaceOf(font.Name).replaced, Width(), [&](const TFont& candidate) {
            return QFontMetrics(MakeFont(candidate)).size(0, caption).width();
        }));
    label->resize(label->sizeHint());
}

}  // namespace geotest::forms
