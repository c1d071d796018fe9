/*
 * Registers each control with its form and passes state changes on to the Qt widget that the
 * derived constructor hands over through SetNative.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/qt/Native.h"

namespace geotest::forms {

TControl::TControl(TForm* owner, int left, int top, int width, int height)
    : owner_(*owner), left_(left), top_(top), width_(width), height_(height) {
    // The form gets the pointer before native_ is set, so Adopt must not touch the widget yet.
    owner->Adopt(this);
}

TControl::~TControl() = default;

// Has to run before the setters below, which use native_ unchecked.
void TControl::SetNative(std::unique_ptr<NativeControl> native) {
    native_ = std::move(native);
}

void TControl::SetAccessibleName(const std::string& name) {
    native_->widget->setAccessibleName(ToQt(name));
}

void TControl::SetEnabled(bool enabled) {
    native_->widget->setEnabled(enabled);
}

bool TControl::Enabled() const {
    return native_->widget->isEnabled();
}

void TControl::Repaint() {
    native_->widget->repaint();
}

void TControl::SetAccessibleDescription(const std::string& description) {
    native_->widget->setAccessibleDescription(ToQt(description));
}

}  // namespace geotest::forms
