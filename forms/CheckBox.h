#pragma once
// A tick box with its caption to the right of the box; ticked or not, no third state.
// Backend hooks (each of forms/qt and forms/win32 defines them): TCheckBox: its constructor,
// Checked, SetChecked.

#include <string>

#include "forms/Control.h"

namespace geotest::forms {

class TCheckBox : public TControl {
  public:
    TCheckBox(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    const std::string& Caption() const { return caption_; }
    bool Checked() const;
    void SetChecked(bool checked);

  private:
    std::string caption_;
};

}  // namespace geotest::forms
