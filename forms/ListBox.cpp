/*
 * Hands a person's choice of a line to OnSelect by way of the application's RunHandler.
 */
#include "forms/ListBox.h"

#include "forms/Application.h"

namespace geotest::forms {

void TListBox::Select() {
    if (OnSelect && Application != nullptr) Application->RunHandler(OnSelect);
}

}  // namespace geotest::forms
