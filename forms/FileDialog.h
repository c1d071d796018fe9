#pragma once
// The system's dialog for choosing a file to open, modal to the whole program until it is
// closed.
// Backend hooks (each of forms/qt and forms/win32 defines them): ChooseFileToOpen,
// ChooseFolderToOpen.

#include <optional>
#include <string>
#include <vector>

namespace geotest::forms {

// A kind of file the dialog offers: its name (Windows-1251) and its patterns, a space between
// them ("*.png *.jpg").
struct TFileFilter {
    std::string Name;
    std::string Patterns;
};

// The chosen file's path (UTF-8), or nothing when the person cancels. The dialog's title is
// caption (Windows-1251); the first filter is offered first.
std::optional<std::string> ChooseFileToOpen(const std::string& caption,
                                            const std::vector<TFileFilter>& filters);

// The chosen folder's path (UTF-8), or nothing when the person cancels; caption as above.
std::optional<std::string> ChooseFolderToOpen(const std::string& caption);

}  // namespace geotest::forms
