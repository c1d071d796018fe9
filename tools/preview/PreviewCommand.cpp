// geotest-cli preview: each question's screen as the pupil will see it, drawn off screen by the
// program's own forms, and an overview sheet of all fifteen.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "screens/Common.h"
#include "screens/Unit2.h"
#include "tools/Arguments.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

namespace fs = std::filesystem;
using namespace forms;

// The overview sheet's layout: five columns of three rows, each screen at a third of its size
// under its number.
constexpr int kColumns = 5;
constexpr int kScale = 3;
constexpr int kGap = 8;
constexpr int kCaption = 18;

class TOverviewForm : public TForm {
  public:
    // Each screen's size on the sheet, set before the form is made.
    static inline int cellWidth = 0;
    static inline int cellHeight = 0;

    TOverviewForm() {
        const int rows = (QuestionCount + kColumns - 1) / kColumns;
        SetCaption("geotest");
        SetBounds(
            0, 0, kGap + kColumns * (cellWidth + kGap) + 2 * DesignFrameWidth,
            kGap + rows * (kCaption + cellHeight + kGap) + DesignCaptionHeight + DesignFrameWidth);
        SetBorderIcons({});
        SetColor(TColor::clBtnFace);
        SetFont({"MS Sans Serif", 13, TColor::clWindowText});
        for (int n = 1; n <= QuestionCount; ++n) {
            const int left = kGap + (n - 1) % kColumns * (cellWidth + kGap);
            const int top = kGap + (n - 1) / kColumns * (kCaption + cellHeight + kGap);
            Labels.push_back(new TLabel(this, left, top, cellWidth, kCaption - 2, ""));
            Images.push_back(new TImage(this, left, top + kCaption, cellWidth, cellHeight));
        }
    }
    std::vector<TLabel*> Labels;
    std::vector<TImage*> Images;
};

std::string Numbered(int n) {
    return (n < 10 ? "question-0" : "question-") + std::to_string(n) + ".png";
}

constexpr const char* kOverview = "overview.png";

// What stands where the preview writes a picture: nothing, an earlier preview (a regular file of
// that name holding a PNG), or something of somebody's (a link, a folder, another file), which
// the preview never writes over or through.
enum class Place { Free, EarlierPreview, Taken };

Place PlaceOf(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return Place::Free;
    if (ec || status.type() != fs::file_type::regular) return Place::Taken;
    const std::string kPngSignature = "\x89PNG\r\n\x1A\n";
    return ReadFilePrefix(HostPathOf(file), kPngSignature.size()) == kPngSignature
               ? Place::EarlierPreview
               : Place::Taken;
}

// A picture replaced whole, a link standing there replaced and never written through.
// Writes the picture, or says why it could not (false).
bool WritePicture(const fs::path& file, const std::string& png) {
    std::error_code ec;
    if (ReplaceWholeFile(file, png, ec)) return true;
    std::cerr << "geotest-cli preview: не удалось записать «" << HostPathOf(file)
              << "»: " << FailureText(ec, file) << "\n";
    return false;
}

// Each question's screen as a pupil meets it, in order (what a failure leaves on the screen is
// what the previous question left), written into OUT and said; whether each showed an error box.
struct Screens {
    std::vector<TBitmap> Pictures;
    std::vector<bool> Failed;
};

// False (said) when a picture cannot be written.
bool DrawQuestions(TApplication& application, const fs::path& out, Screens& drawn) {
    std::vector<std::string> reports;
    application.SetErrorReporter([&](const std::string& text) { reports.push_back(text); });
    for (int n = 1; n <= QuestionCount; ++n) {
        reports.clear();
        if (n == 1) {
            application.CreateForm(screens::Form2);
        } else {
            application.RunHandler([n] { screens::Form2->ShowQuestion(n); });
        }
        drawn.Pictures.push_back(screens::Form2->Snapshot());
        drawn.Failed.push_back(!reports.empty());
        const fs::path file = out / Numbered(n);
        if (!WritePicture(file, EncodePng(drawn.Pictures.back()))) return false;
        std::cout << "Вопрос " << n << ": " << HostPathOf(file) << '\n';
        for (const std::string& report : reports)
            std::cout << "  ошибка: программа покажет «" << Cp1251ToUtf8(report) << "»\n";
    }
    return true;
}

// The fifteen screens small on one sheet, broken questions marked, written into OUT; false
// (said) when it cannot be written.
bool DrawOverview(TApplication& application, const fs::path& out, const Screens& drawn) {
    const int cellWidth = drawn.Pictures.front().Width / kScale;
    const int cellHeight = drawn.Pictures.front().Height / kScale;
    TOverviewForm::cellWidth = cellWidth;
    TOverviewForm::cellHeight = cellHeight;
    TOverviewForm* overview = nullptr;
    application.CreateForm(overview);
    for (int n = 1; n <= QuestionCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        std::string caption = screens::InCp1251("Вопрос ") + std::to_string(n);
        if (drawn.Failed[i]) {
            // Broken questions stand out: marked in the windows' second colour.
            caption += screens::InCp1251(": ошибка!");
            overview->Labels[i]->SetFont({"MS Sans Serif", 13, TColor::clPurple});
        }
        overview->Labels[i]->SetCaption(caption);
        overview->Images[i]->SetPicture(
            FitPicture(drawn.Pictures[i], cellWidth, cellHeight, PictureBackground));
    }
    const fs::path sheet = out / kOverview;
    if (!WritePicture(sheet, EncodePng(overview->Snapshot()))) return false;
    std::cout << "Обзор: " << HostPathOf(sheet) << '\n';
    return true;
}

// Draws each question's screen into OUT and the overview sheet, then the set's errors as check
// finds them; fails (Failure) when it cannot draw. Returns the command's exit status. folder: the
// data set's folder as the teacher named it.
int DrawPreview(const fs::path& out, const std::string& folder) {
    TApplication::UseOffscreen();  // no display needed, nothing shown
    int argc = 1;
    char name[] = "geotest-cli";
    char* argv[] = {name, nullptr};
    TApplication application(argc, argv);
    Screens drawn;
    if (!DrawQuestions(application, out, drawn) || !DrawOverview(application, out, drawn)) return 1;

    // The screens show only what a pupil meets before answering: a missing or broken key, say,
    // shows no error until a pupil answers. The set's errors as check finds them, and its status.
    const auto failures = std::count(drawn.Failed.begin(), drawn.Failed.end(), true);
    std::cout << "Проверка набора (как geotest-cli check):\n";
    const int errors = PrintDataSetErrors(folder);
    if (failures == 0 && errors == 0) {
        std::cout << "Ошибок нет.\n";
        return 0;
    }
    if (failures > 0) std::cout << "Вопросов с ошибками: " << failures << ".\n";
    if (errors > 0) {
        std::cout << "Ошибок в наборе: " << errors
                  << ". Тест проводить нельзя, пока ошибки не исправлены.\n";
    }
    return 1;
}

}  // namespace

int PreviewCommand(const Args& args) {
    int status = 0;
    const auto line = ParseArguments(args, "preview", {{}, {}, 2}, status);
    if (!line) return status;
    const std::vector<std::string>& paths = line->Plain;
    if (paths.empty()) return UsageError("preview", "укажите папку, в которую записать картинки");
    std::error_code ec;
    const fs::path out = fs::absolute(FsPath(paths.back()), ec);
    // The data set's folder first: a wrong one leaves no empty output folder behind.
    std::string why;
    if (paths.size() == 2 && !EnterFolder(paths.front(), why)) {
        std::cerr << "geotest-cli preview: не удаётся открыть папку «" << paths.front()
                  << "»: " << why << '\n';
        return 2;
    }
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out)) {
        std::error_code ignored;
        std::cerr << "geotest-cli preview: не удалось создать папку «" << paths.back() << "»: "
                  << (fs::exists(fs::symlink_status(out, ignored)) &&
                              !fs::is_directory(out, ignored)
                          ? "на её месте файл"
                          : FailureText(ec, out))
                  << '\n';
        return 1;
    }

    // Nothing is written unless every picture's place is free or holds an earlier preview.
    std::vector<std::string> names;
    for (int n = 1; n <= QuestionCount; ++n) names.push_back(Numbered(n));
    names.push_back(kOverview);
    int earlier = 0;
    for (const std::string& name : names) {
        const Place place = PlaceOf(out / name);
        if (place == Place::Taken) {
            std::cerr << "geotest-cli preview: в папке «" << paths.back() << "» уже есть «" << name
                      << "», и это не прежний просмотр (ссылка, папка или другой файл): ничего не "
                         "записано (укажите другую папку или уберите его)\n";
            return 1;
        }
        earlier += place == Place::EarlierPreview;
    }
    if (earlier > 0)
        std::cout << "Прежний просмотр в «" << paths.back() << "» заменяется (" << earlier
                  << " картинок).\n";

    try {
        return DrawPreview(out, paths.size() == 2 ? paths.front() : ".");
    } catch (const Failure& failure) {
        // A preview that cannot be drawn is no preview: an error, not blank pictures.
        std::cerr << "geotest-cli preview: " << Cp1251ToUtf8(failure.what()) << '\n';
        return 1;
    }
}

}  // namespace geotest::cli
