#pragma once
// A one-line edit box, empty at first.
// Backend hooks (each of forms/qt and forms/win32 defines them): TEdit: its constructor, Text,
// SetText.

#include <string>

#include "forms/Control.h"

namespace geotest::forms {

class TEdit : public TControl {
  public:
    TEdit(TForm* owner, int left, int top, int width, int height);
    std::string Text() const;
    void SetText(const std::string& text);
};

}  // namespace geotest::forms
