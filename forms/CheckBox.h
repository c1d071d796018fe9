#pragma once
// A tick box with its caption to the right of the box; ticked or not, no third state.
// Backend hooks (each of forms/qt and forms/win32 defines them): TCheckBox: its constructor,
// Checked, SetChecked.
// Shared by both, in forms/CheckBox.cpp: Click.

#include <functional>
#include <string>

#include "forms/Control.h"

namespace geotest::forms {

class TCheckBox : public TControl {
  public:
    TCheckBox(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    const std::string& Caption() const { return caption_; }
    bool Checked() const;
    void SetChecked(bool checked);
    // Run through the application's RunHandler when a person ticks or clears the box (mouse or
    // Space), not when the program sets it.
    std::function<void()> OnClick;
    // What the backend calls when a person has ticked or cleared it.
    void Click();

  private:
    std::string caption_;
};

}  // namespace geotest::forms
