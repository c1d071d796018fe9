// The editor's window against the pupil's program on the real forms (offscreen, painting
// excluded): opening the sample and showing each of its fifteen questions, against the pupil's
// question screen showing the same fifteen; a 12-megapixel photo taken for a question (fitted,
// shown, the findings brought up to date; and, in a shown window, until it is drawn) against
// build's import of the same photo; and a keystroke in a question's text (the findings brought
// up to date): in the sample, in the sample with every picture taken anew, and in the sample
// with an 8000 x 6000 bitmap for a picture (the copy check reads is brought up to date file by
// file, never copied whole).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/OffscreenForms.h"
#include "check/Check.h"
#include "editor/EditedSet.h"
#include "editor/window/EditorForm.h"
#include "forms/testing/Driver.h"
#include "platform/BitmapWriter.h"
#include "platform/PictureFiles.h"
#include "screens/Unit2.h"

namespace fs = std::filesystem;
using namespace geotest;

namespace {

const fs::path kSample = GEOTEST_SOURCE_DIR "/sample";

// A copy of the sample to edit, and a 4000 x 3000 JPEG photo beside it.
fs::path Workspace() {
    const fs::path dir =
        fs::temp_directory_path() / ("geotest-bench-editor-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "set");
    for (const char* folder : {"Question", "Pic", "Answer"})
        fs::copy(kSample / folder, dir / "set" / folder, fs::copy_options::recursive);
    TBitmap photo{4000, 3000, std::vector<std::uint32_t>(4000u * 3000u)};
    for (std::size_t i = 0; i < photo.Pixels.size(); ++i)
        photo.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i % 4000) * 3 + (i / 4000) * 5);
    const std::string jpeg = EncodeJpeg(photo, 90);
    std::FILE* out = std::fopen((dir / "photo.jpg").c_str(), "wb");
    std::fwrite(jpeg.data(), 1, jpeg.size(), out);
    std::fclose(out);
    return dir;
}

// A copy of the sample whose picture 1 is an 8000 x 6000 bitmap.
fs::path SetWithALargePicture(const fs::path& dir) {
    const fs::path set = dir / "large";
    fs::create_directories(set);
    for (const char* folder : {"Question", "Pic", "Answer"})
        fs::copy(kSample / folder, set / folder, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(set / "Pic"))
        if (entry.path().stem() == "Pic 1") fs::remove(entry.path());
    BitmapPlan plan;
    plan.Width = 8000;
    plan.Height = 6000;
    plan.Values.resize(static_cast<std::size_t>(plan.Width) * plan.Height);
    for (std::size_t i = 0; i < plan.Values.size(); ++i)
        plan.Values[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const std::string bytes = EncodeBitmap(plan);
    std::FILE* out = std::fopen((set / "Pic" / "Pic 1.bmp").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return set;
}

void EditorShowsTheSample(benchmark::State& state, const fs::path& set) {
    fs::current_path(set);
    for (auto _ : state) {
        editor::TEditorForm form;
        form.FormCreate();
        for (int n = 2; n <= QuestionCount; ++n) form.ShowQuestion(n);
        benchmark::DoNotOptimize(form.Picture->Picture().Width);
    }
}

// The parts of opening, each alone: the window made, the set read, its check.
void EditorWindowMade(benchmark::State& state, const fs::path& set) {
    fs::current_path(set);
    for (auto _ : state) {
        editor::TEditorForm form;
        benchmark::DoNotOptimize(form.TextMemo);
    }
}

void EditorSetRead(benchmark::State& state, const fs::path& set) {
    fs::current_path(set);
    for (auto _ : state) {
        const editor::EditedSet edited = editor::EditedSet::Open();
        benchmark::DoNotOptimize(edited.Question(1).Text.size());
    }
}

void SetChecked(benchmark::State& state, const fs::path& set) {
    fs::current_path(set);
    for (auto _ : state) {
        const auto findings = check::CheckDataSet();
        benchmark::DoNotOptimize(findings.size());
    }
}

void PupilShowsTheSample(benchmark::State& state, const fs::path& set) {
    fs::current_path(set);
    for (auto _ : state) {
        screens::TForm2 form;
        for (int n = 1; n <= QuestionCount; ++n) form.ShowQuestion(n);
        benchmark::DoNotOptimize(form.Image1->Picture().Width);
    }
}

void EditorTakesAPhoto(benchmark::State& state, const fs::path& dir) {
    fs::current_path(dir / "set");
    editor::TEditorForm form;
    form.FormCreate();
    form.ShowQuestion(3);
    const std::string photo = (dir / "photo.jpg").string();
    for (auto _ : state) {
        form.TakePicture(photo);
        benchmark::DoNotOptimize(form.Picture->Picture().Width);
    }
}

// The editor's window on the copy of the sample, shown (its areas are drawn), at question 3.
std::unique_ptr<editor::TEditorForm> ShownAtQuestion3(const fs::path& dir) {
    fs::current_path(dir / "set");
    auto form = std::make_unique<editor::TEditorForm>();
    form->FormCreate();
    form->Show();
    forms::testing::ProcessEvents();
    form->ShowQuestion(3);
    return form;
}

// The photo taken in a shown window, until its area starts to be drawn: what the teacher waits
// for to see it (the findings follow); and the drawing itself.
void EditorDrawsAPhoto(benchmark::State& state, const fs::path& dir) {
    using Clock = std::chrono::steady_clock;
    const auto shown = ShownAtQuestion3(dir);
    editor::TEditorForm& form = *shown;
    const std::string photo = (dir / "photo.jpg").string();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> drawn;
        forms::testing::DrawnDuring(
            *form.Picture, [&] { form.TakePicture(photo); },
            [&] {
                if (!drawn) drawn = Clock::now();
            });
        if (!drawn) {
            std::cerr << "the photo taken was not drawn before the handler returned\n";
            std::abort();
        }
        state.SetIterationTime(std::chrono::duration<double>(*drawn - start).count());
    }
}

void PhotoDrawn(benchmark::State& state, const fs::path& dir) {
    const auto form = ShownAtQuestion3(dir);
    form->TakePicture((dir / "photo.jpg").string());
    for (auto _ : state) form->Picture->Repaint();
}

void Keystroke(benchmark::State& state, const fs::path& set, bool picturesTaken) {
    fs::current_path(set);
    editor::TEditorForm form;
    form.FormCreate();
    // Every question's picture taken anew, as «Новый тест» from a copy of the sample takes them.
    for (int n = 1; picturesTaken && n <= QuestionCount; ++n) {
        form.ShowQuestion(n);
        form.TakePicture(
            (kSample / "Pic" / (n == 1 ? "Pic 1.Bmp" : "Pic " + std::to_string(n) + ".bmp"))
                .string());
    }
    form.ShowQuestion(5);
    const std::string text = form.TextMemo->UnicodeText();
    int typed = 0;
    for (auto _ : state) {
        // What a person's key does: the text changes, then the memo says so.
        form.TextMemo->SetUnicodeText(text +
                                      std::string(static_cast<std::size_t>(++typed % 8), 'a'));
        form.TextMemo->OnChange();
        benchmark::DoNotOptimize(form.FindingsList->Count());
    }
}

void BuildImportsAPhoto(benchmark::State& state, const fs::path& dir) {
    PictureFileReader reader;
    TBitmap fitted;
    std::string why;
    for (auto _ : state) {
        if (!reader.Import(dir / "photo.jpg", fitted, why)) std::abort();
        benchmark::DoNotOptimize(fitted.Width);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::OffscreenForms forms(argc, argv);
    const fs::path dir = Workspace();
    benchmark::RegisterBenchmark("Sample/editor", EditorShowsTheSample, dir / "set")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sample/pupil", PupilShowsTheSample, dir / "set")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sample/editor_window_made", EditorWindowMade, dir / "set")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sample/editor_set_read", EditorSetRead, dir / "set")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sample/check", SetChecked, dir / "set")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo12MP/editor", EditorTakesAPhoto, dir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo12MP/build_import", BuildImportsAPhoto, dir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo12MP/editor_until_drawn", EditorDrawsAPhoto, dir)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo12MP/drawing", PhotoDrawn, dir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Keystroke/sample", Keystroke, dir / "set", false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Keystroke/fifteen_pictures_taken", Keystroke, dir / "set", true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Keystroke/a_8000x6000_picture", Keystroke,
                                 SetWithALargePicture(dir), false)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
