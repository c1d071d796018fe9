#include "forms/Button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "forms/qt/Native.h"

namespace geotest::forms {
namespace {

// Never a default button; Return and the keypad's Enter press it only while it has the focus,
// like Space (Qt's own button takes Space alone).
class ButtonWidget : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TButton::TButton(TForm* owner, int left, int top, int width, int height, const std::string& caption)
    : TControl(owner, left, top, width, height), caption_(caption) {
    auto* button = new ButtonWidget(ToQt(caption), ClientOf(owner));
    button->setAutoDefault(false);
    button->setDefault(false);
    SetNative(std::make_unique<NativeControl>(NativeControl{button}));
    Place(button, left, top, width, height);
    QObject::connect(button, &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    static_cast<QPushButton*>(Native().widget)->setText(ToQt(caption));
}

}  // namespace geotest::forms
