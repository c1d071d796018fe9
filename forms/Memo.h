#pragma once
// An editable multi-line box that wraps at its width and has no scroll bars, and its lines.
// Backend hooks (each of forms/qt and forms/win32 defines them): TMemo: its constructor, Text,
// SetText, UnicodeText, SetUnicodeText, SetFont.
// Shared by both, in forms/Memo.cpp: TMemoLines, Change.

#include <functional>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/Graphics.h"

namespace geotest::forms {

class TMemo;

// A memo's lines, as a list to change in place.
class TMemoLines {
  public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const;
    std::string operator[](int index) const;
    // Replaces the whole content with a question text; fails as LoadQuestionText does.
    void LoadFromFile(const std::string& formedPath);
    // Fails with "List index out of bounds (N)" for a line that is not there.
    void Delete(int index);
    void Add(const std::string& line);

  private:
    std::vector<std::string> Get() const;
    void Set(const std::vector<std::string>& lines);
    TMemo& memo_;
};

class TMemo : public TControl {
  public:
    TMemo(TForm* owner, int left, int top, int width, int height, const std::string& text);
    void SetFont(const TFont& font);
    // The whole text, lines joined by "\n".
    std::string Text() const;
    void SetText(const std::string& text);
    // The same in UTF-8, keeping what Windows-1251 has no byte for (a teacher's editor names it).
    std::string UnicodeText() const;
    void SetUnicodeText(const std::string& utf8);
    TMemoLines Lines{*this};
    // Run through the application's RunHandler when a person changes the text (typing, pasting,
    // deleting), not when the program sets it.
    std::function<void()> OnChange;
    // What the backend calls when the text has changed.
    void Change();
};

}  // namespace geotest::forms
