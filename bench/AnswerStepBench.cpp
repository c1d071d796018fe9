// The answer step on the real forms (offscreen, painting excluded): from "Ответить" pressed to
// the next question's caption, text and picture in place, against the floor of opening,
// reading and closing the same three files. Also with 8000 x 6000 pictures, bottom-up and
// top-down, against 320 x 240 ones of the same depth.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/OffscreenForms.h"
#include "engine/Engine.h"
#include "platform/BitmapWriter.h"
#include "screens/Common.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace fs = std::filesystem;
using namespace geotest;
using namespace geotest::screens;

namespace {

const fs::path kSample = GEOTEST_SOURCE_DIR "/sample";

// A copy of the sample data set whose pictures are replaced by 24-bit ones of a size.
fs::path DataSetWithPictures(int width, int height, bool topDown) {
    const fs::path dir =
        fs::temp_directory_path() / ("geotest-bench-" + std::to_string(width) +
                                     (topDown ? "t-" : "b-") + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* folder : {"Question", "Answer"})
        fs::copy(kSample / folder, dir / folder, fs::copy_options::recursive);
    fs::create_directories(dir / "Pic");
    BitmapPlan plan;
    plan.Width = width;
    plan.Height = height;
    plan.TopDown = topDown;
    plan.Values.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < plan.Values.size(); ++i)
        plan.Values[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    // One file, linked under every question's name: large pictures need not be written 15 times.
    std::ofstream(dir / "Pic" / "Pic 1.bmp", std::ios::binary) << EncodeBitmap(plan);
    for (int n = 2; n <= QuestionCount; ++n) {
        fs::create_hard_link(dir / "Pic" / "Pic 1.bmp",
                             dir / "Pic" / ("Pic " + std::to_string(n) + ".bmp"));
    }
    return dir;
}

long PeakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void AnswerStep(benchmark::State& state, const fs::path& dir) {
    fs::current_path(dir);
    forms::Application->DestroyForms();
    TestRun = {};
    CreateScreens(*forms::Application);
    const long before = PeakKiB();
    int question = 1;
    for (auto _ : state) {
        state.PauseTiming();
        TestRun.QuestionNumber = static_cast<std::uint8_t>(question);
        question = question % (QuestionCount - 1) + 1;
        state.ResumeTiming();
        Form2->Button2->Click();
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(PeakKiB() - before) / 1024.0;
}

void Floor(benchmark::State& state, const fs::path& dir) {
    fs::current_path(dir);
    std::vector<char> buffer(1 << 16);
    int question = 1;
    for (auto _ : state) {
        const std::string next = std::to_string(question + 1);
        for (const std::string& path :
             {"Answer/Answer " + std::to_string(question) + ".txt",
              "Question/Question " + next + ".txt", "Pic/Pic " + next + ".bmp"}) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        question = question % (QuestionCount - 1) + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::OffscreenForms forms(argc, argv);
    const fs::path small = DataSetWithPictures(320, 240, false);
    const fs::path bigBottomUp = DataSetWithPictures(8000, 6000, false);
    const fs::path bigTopDown = DataSetWithPictures(8000, 6000, true);

    benchmark::RegisterBenchmark("AnswerStep/sample", AnswerStep, kSample);
    benchmark::RegisterBenchmark("Floor/sample", Floor, kSample);
    benchmark::RegisterBenchmark("AnswerStep/320x240_24bit", AnswerStep, small);
    benchmark::RegisterBenchmark("AnswerStep/8000x6000_24bit_bottom_up", AnswerStep, bigBottomUp);
    benchmark::RegisterBenchmark("AnswerStep/8000x6000_24bit_top_down", AnswerStep, bigTopDown);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::current_path("/");
    for (const auto& dir : {small, bigBottomUp, bigTopDown}) fs::remove_all(dir);
    return 0;
}
