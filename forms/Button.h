#pragma once
// A push button that is never a default or cancel button: Enter and Space press it only while
// it has the keyboard focus.
// Backend hooks (each of forms/qt and forms/win32 defines them): TButton: its constructor,
// SetCaption.
// Shared by both, in forms/Button.cpp: Click.

#include <functional>
#include <string>

#include "forms/Control.h"

namespace geotest::forms {

class TButton : public TControl {
  public:
    TButton(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Run through the application's RunHandler, so a failure is reported.
    std::function<void()> OnClick;
    // What the backend calls when the button is pressed.
    void Click();

  private:
    std::string caption_;
};

}  // namespace geotest::forms
