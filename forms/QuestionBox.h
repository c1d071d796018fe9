#pragma once
// A question with three answers, Да, Нет and Отмена («Сохранить изменения?» when a window with
// unsaved changes is closed), modal to the whole program until it is answered. Return answers
// Да (the first button has the focus), Escape and the box's close button answer Отмена. The
// buttons say Да, Нет and Отмена whatever the system's language.
// Backend hooks (each of forms/qt and forms/win32 defines them): AskYesNoCancel.

#include <string>

namespace geotest::forms {

enum class TAnswer { Yes, No, Cancel };

// The buttons' words, Windows-1251, for both backends.
inline constexpr const char* YesCaption = "\xC4\xE0";                     // Да
inline constexpr const char* NoCaption = "\xCD\xE5\xF2";                  // Нет
inline constexpr const char* CancelCaption = "\xCE\xF2\xEC\xE5\xED\xE0";  // Отмена

// Asks text (Windows-1251) in a box with caption and the question icon.
TAnswer AskYesNoCancel(const std::string& text, const std::string& caption);

}  // namespace geotest::forms
