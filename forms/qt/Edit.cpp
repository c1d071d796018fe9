/*
 * Wraps a one-line native edit box that alone holds the text; nothing is cached, so each read
 * converts what the box shows at that moment.
 */
#include "forms/Edit.h"

#include <QLineEdit>

#include "forms/qt/Native.h"

namespace geotest::forms {

TEdit::TEdit(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    auto* edit = new QLineEdit(ClientOf(owner));
    SetNative(std::make_unique<NativeControl>(NativeControl{edit}));
    Place(edit, left, top, width, height);
}

std::string TEdit::Text() const {
    return FromQt(static_cast<QLineEdit*>(Native().widget)->text());
}

void TEdit::SetText(const std::string& text) {
    // Qt also clears the undo history and moves the cursor to the end.
    static_cast<QLineEdit*>(Native().widget)->setText(ToQt(text));
}

}  // namespace geotest::forms
