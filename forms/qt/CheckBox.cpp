/*
 * Puts a native check box on the form's client area, which alone holds the checked state, so both
 * accessors go straight to it.
 */
#include "forms/CheckBox.h"

#include <QCheckBox>

#include "forms/qt/Native.h"

namespace geotest::forms {

TCheckBox::TCheckBox(TForm* owner, int left, int top, int width, int height,
                     const std::string& caption)
    : TControl(owner, left, top, width, height), caption_(caption) {
    auto* check = new QCheckBox(ToQt(caption), ClientOf(owner));
    SetNative(std::make_unique<NativeControl>(NativeControl{check}));
    Place(check, left, top, width, height);
    // Qt emits clicked for a person's click but not for setChecked, so SetChecked never runs
    // Click.
    QObject::connect(check, &QCheckBox::clicked, [this] { Click(); });
}

bool TCheckBox::Checked() const {
    return static_cast<QCheckBox*>(Native().widget)->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    static_cast<QCheckBox*>(Native().widget)->setChecked(checked);
}

}  // namespace geotest::forms
