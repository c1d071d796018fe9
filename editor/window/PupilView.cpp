/*
 * Draws a question as the pupil would see it and shows the result in a separate window.
 * PupilScreenOf runs the pupil's own form off a folder holding the edited set and returns a
 * bitmap; TPupilViewForm only displays bitmaps handed to it and passes page keys on through
 * OnStep.
 */
#include "editor/window/PupilView.h"

#include <optional>
#include <string>

#include "forms/Application.h"
#include "platform/Cp1251.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "screens/Unit2.h"

namespace geotest::editor {

namespace fs = std::filesystem;
using namespace forms;

TBitmap PupilScreenOf(EditedCopy& copy, const fs::path& folder, const EditedSet& set, int n,
                      std::error_code& ec) {
    const std::optional<fs::path> shown = EditedFolder(copy, folder, set, ec);
    // EditedFolder has already put its reason in ec.
    if (!shown) return {};
    TBitmap screen;
    std::string why;
    const bool drawn = InFolder(
        HostPathOf(*shown),
        [&] {
            screens::TForm2 pupil;
            // Two handlers, so an error reported while loading the question doesn't skip the
            // snapshot.
            Application->RunHandler([&] { pupil.ShowQuestion(n); });
            Application->RunHandler([&] { screen = pupil.Snapshot(); });
        },
        why);
    if (!drawn) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return screen;
}

TPupilViewForm::TPupilViewForm() {
    // The pupil's question window's outer size, so that the client area is the pupil's.
    const TRect pupil = screens::TForm2().DesignBounds();
    SetBounds(140, 100, pupil.Width, pupil.Height);
    SetColor(TColor::clBtnFace);
    // Outer width less both side frames; outer height less the caption and bottom frame.
    Screen = new TImage(this, 0, 0, pupil.Width - 2 * DesignFrameWidth,
                        pupil.Height - DesignCaptionHeight - DesignFrameWidth);
    Screen->SetAccessibleName(Utf8ToCp1251("Экран ученика"));
    // OnStep is looked up at each press, so it may be set after construction; until then the keys
    // do nothing.
    AddShortcut("Ctrl+PgUp", [this] {
        if (OnStep) OnStep(-1);
    });
    AddShortcut("Ctrl+PgDown", [this] {
        if (OnStep) OnStep(+1);
    });
}

void TPupilViewForm::ShowScreen(int n, const TBitmap& screen) {
    // Digits are the same bytes in Windows-1251, so the number needs no conversion.
    SetCaption(Utf8ToCp1251("Как увидит ученик: вопрос ") + std::to_string(n));
    Screen->SetPicture(screen);
    Screen->SetAccessibleDescription(Utf8ToCp1251("Экран ученика с вопросом ") + std::to_string(n));
}

}  // namespace geotest::editor
