#pragma once
// «Как увидит ученик»: the pupil's question screen for the question being edited, with the
// teacher's unsaved changes, drawn by the pupil's own form as geotest-cli preview draws it.

#include <filesystem>
#include <functional>
#include <system_error>

#include "editor/EditedSet.h"
#include "editor/SaveSet.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "platform/Bitmap.h"

namespace geotest::editor {

// Question n's screen as the pupil's program shows it, from copy brought up to date with set (or
// from folder itself while nothing is changed; the current folder the same after). What
// the program would say in an error box about the question goes to the application's error
// report. Empty (Width 0), with ec set, when the copy cannot be made.
TBitmap PupilScreenOf(EditedCopy& copy, const std::filesystem::path& folder, const EditedSet& set,
                      int n, std::error_code& ec);

// A window showing such a screen at its size.
class TPupilViewForm : public forms::TForm {
  public:
    TPupilViewForm();
    void ShowScreen(int n, const TBitmap& screen);
    forms::TImage* Screen;
    // Ctrl+PageUp (-1) and Ctrl+PageDown (+1) here too: the teacher leafs through the pupil's
    // screens.
    std::function<void(int step)> OnStep;
};

}  // namespace geotest::editor
