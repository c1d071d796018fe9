#pragma once
// A list of lines, one of which a person may choose: findings to go to, say. Its lines are UTF-8
// (they may quote what Windows-1251 has no byte for); a line longer than the list is wide wraps
// onto as many rows as it needs, and the list scrolls up and down when they do not fit.
// Backend hooks (each of forms/qt and forms/win32 defines them): TListBox: its constructor,
// SetItems, Count, Item, ItemIndex, SetItemIndex.
// Shared by both, in forms/ListBox.cpp: Select.

#include <functional>
#include <string>
#include <vector>

#include "forms/Control.h"

namespace geotest::forms {

class TListBox : public TControl {
  public:
    TListBox(TForm* owner, int left, int top, int width, int height);
    // Replaces the lines; none is chosen after.
    void SetItems(const std::vector<std::string>& utf8Lines);
    int Count() const;
    std::string Item(int index) const;  // UTF-8; empty past the end
    int ItemIndex() const;              // the chosen line, -1 for none
    void SetItemIndex(int index);       // -1 for none; runs no OnSelect
    // Run through the application's RunHandler when a person chooses a line (mouse or arrow
    // keys), not when the program does.
    std::function<void()> OnSelect;
    // What the backend calls when a person has chosen a line.
    void Select();
};

}  // namespace geotest::forms
