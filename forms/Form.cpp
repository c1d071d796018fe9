#include "forms/Form.h"

#include "forms/Control.h"

namespace geotest::forms {

void TForm::SetTabOrder(std::initializer_list<TControl*> controls) {
    tabOrder_.assign(controls.begin(), controls.end());
    ApplyTabOrder();
}

void TForm::Adopt(TControl* control) {
    controls_.emplace_back(control);
}

}  // namespace geotest::forms
