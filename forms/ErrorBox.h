#pragma once
// The error report's box: the message, a caption (empty stays empty), a stop icon and one OK
// button, modal to the whole program until it is closed.
// Backend hooks (each of forms/qt and forms/win32 defines them): ShowErrorBox.

#include <string>

namespace geotest::forms {

void ShowErrorBox(const std::string& text, const std::string& caption);

}  // namespace geotest::forms
