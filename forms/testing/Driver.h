#pragma once
// Drives the forms in tests as a person would, whatever the backend: clicks, keys, typing, the
// focus, where controls are. Each backend implements it (forms/qt/Driver.cpp, ...); the screens'
// tests use only this. Error reports and exits are collected through the application object
// (TApplication::SetErrorReporter, SetTerminator).

#include <functional>
#include <string>

#include "forms/Form.h"

namespace geotest::forms {
class TControl;
class TListBox;
class TImage;
}  // namespace geotest::forms

namespace geotest::forms::testing {

// Prepares the window system for tests (Qt: no display needed); call before TApplication.
void SetUpWindowSystem();

// Lets the window system deliver what is pending: painting, focus, showing.
void ProcessEvents();

// Waits, a few seconds at most, until the form is shown and active; false if it never is.
bool WaitUntilActive(const TForm& form);

// A left click with the mouse: a button's middle, a check box's box, an edit's text.
void Click(const TControl& control);
// A file (UTF-8 path) dragged from a file manager and dropped on the picture area, as the window
// system hands it over.
void DropFile(const TImage& image, const std::string& path);
// A left click on a list's line.
void ClickItem(const TListBox& list, int index);
// Where a list's line is drawn, in the list's client pixels at 96 dpi.
TRect ItemBounds(const TListBox& list, int index);

enum class Key { Tab, Return, Enter, Space, Escape, Down, Up };
// A key pressed and released on the control that has the keyboard focus.
void Press(Key key);

// A chord of TForm::AddShortcut ("Ctrl+S"), pressed and released with the focus where it is.
void PressShortcut(const std::string& chord);

// Types text (Windows-1251) on the control that has the focus, one key per character.
void Type(const std::string& text);
// The same for UTF-8 text, as a keyboard layout or an input method gives any character.
void TypeUnicode(const std::string& utf8);

// The caption a button or tick box shows on screen (Windows-1251).
std::string ShownCaption(const TControl& control);

// The control with the keyboard focus, or none.
const TControl* Focused();

// Where the control is, in its form's client pixels at 96 dpi.
TRect Bounds(const TControl& control);
// The form's client area (Left and Top 0), at 96 dpi.
TRect ClientArea(const TForm& form);
// Whether the form carries the program's 32 x 32 icon.
bool HasIcon(const TForm& form);

// How many times the control is drawn while step runs, events not delivered meanwhile unless step
// delivers them; seen (if given) is called each time, as the control is drawn: what a person
// sees on screen while a handler is still at work.
int DrawnDuring(const TControl& control, const std::function<void()>& step,
                const std::function<void()>& seen = {});

// A close request, as a title bar's close button or Alt+F4 sends.
void RequestClose(const TForm& form);

}  // namespace geotest::forms::testing
