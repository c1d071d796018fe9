/*
 * Runs OnClick through the application; lacking either, a press does nothing.
 */
#include "forms/Button.h"

#include "forms/Application.h"

namespace geotest::forms {

void TButton::Click() {
    if (OnClick && Application != nullptr) Application->RunHandler(OnClick);
}

}  // namespace geotest::forms
