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

namespace {

// The pupil's question window's outer size, which the view takes so that its client area is
// the pupil's.
constexpr int kPupilWidth = 832;
constexpr int kPupilHeight = 372;

}  // namespace

TBitmap PupilScreenOf(EditedCopy& copy, const fs::path& folder, const EditedSet& set, int n,
                      std::error_code& ec) {
    std::optional<fs::path> shown = folder;
    if (set.Changed()) shown = copy.Update(folder, set, ec);
    if (!shown) return {};
    std::error_code here;
    const fs::path back = fs::current_path(here);
    std::string why;
    if (here || !EnterFolder(HostPathOf(*shown), why)) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    // The pupil's program reads its files from the current folder.
    TBitmap screen;
    {
        screens::TForm2 pupil;
        Application->RunHandler([&] { pupil.ShowQuestion(n); });
        Application->RunHandler([&] { screen = pupil.Snapshot(); });
    }
    EnterFolder(HostPathOf(back), why);
    return screen;
}

TPupilViewForm::TPupilViewForm() {
    SetBounds(140, 100, kPupilWidth, kPupilHeight);
    SetColor(TColor::clBtnFace);
    Screen = new TImage(this, 0, 0, kPupilWidth - 2 * DesignFrameWidth,
                        kPupilHeight - DesignCaptionHeight - DesignFrameWidth);
    Screen->SetAccessibleName(Utf8ToCp1251("Экран ученика"));
    AddShortcut("Ctrl+PgUp", [this] {
        if (OnStep) OnStep(-1);
    });
    AddShortcut("Ctrl+PgDown", [this] {
        if (OnStep) OnStep(+1);
    });
}

void TPupilViewForm::ShowScreen(int n, const TBitmap& screen) {
    SetCaption(Utf8ToCp1251("Как увидит ученик: вопрос ") + std::to_string(n));
    Screen->SetPicture(screen);
    Screen->SetAccessibleDescription(Utf8ToCp1251("Экран ученика с вопросом ") + std::to_string(n));
}

}  // namespace geotest::editor
