#pragma once
// Colours, fonts and title-bar icons by their class-library names.

#include <string>

namespace geotest::forms {

enum class TColor { clBtnFace, clWindowText, clPurple };

struct TFont {
    std::string Name;  // a face the host may lack: "MS Sans Serif" and "Mistral" are replaced
    int Height = 11;   // character height in pixels at 96 pixels per inch
    TColor Color = TColor::clWindowText;
};

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };

}  // namespace geotest::forms
