/*
 * Hands a person's tick to OnClick, if handler and application exist.
 */
#include "forms/CheckBox.h"

#include "forms/Application.h"

namespace geotest::forms {

void TCheckBox::Click() {
    if (OnClick && Application != nullptr) Application->RunHandler(OnClick);
}

}  // namespace geotest::forms
