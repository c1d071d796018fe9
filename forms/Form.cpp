/*
 * Fits a window's designed place to the screen and keeps a form's controls, tab order and
 * shortcuts. Close queries and shortcuts go through the application's RunHandler.
 */
#include "forms/Form.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Control.h"

namespace geotest::forms {

TRect PlaceOnArea(const TRect& design, const TRect& area) {
    TRect out;
    out.Width = std::min(design.Width, area.Width);
    out.Height = std::min(design.Height, area.Height);
    // The size is cut first, so the upper bound cannot fall below the lower, as std::clamp
    // requires. Left 900 and width 300 on an area from 0 to 1024 gives 724.
    out.Left = std::clamp(design.Left, area.Left, area.Left + area.Width - out.Width);
    out.Top = std::clamp(design.Top, area.Top, area.Top + area.Height - out.Height);
    return out;
}

void TForm::SetTabOrder(std::initializer_list<TControl*> controls) {
    tabOrder_.assign(controls.begin(), controls.end());
    ApplyTabOrder();
}

bool TForm::CloseQuery() {
    if (!OnCloseQuery || Application == nullptr) return true;
    bool close = false;
    Application->RunHandler([&] { close = OnCloseQuery(); });
    return close;
}

void TForm::AddShortcut(const std::string& chord, std::function<void()> handler) {
    shortcuts_.emplace_back(chord, std::move(handler));
    ShortcutAdded(shortcuts_.size() - 1);
}

void TForm::RunShortcut(std::size_t index) {
    if (index < shortcuts_.size() && Application != nullptr)
        Application->RunHandler(shortcuts_[index].second);
}

void TForm::Adopt(TControl* control) {
    controls_.emplace_back(control);
}

}  // namespace geotest::forms
