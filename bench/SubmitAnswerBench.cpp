// The answer step's engine part (key read and scoring) against the floor: a bare
// open-read-close of the same key file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"

namespace {

// A data set folder with one key, made once and entered for the whole program.
struct KeyFolder {
    KeyFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "geotest-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::filesystem::create_directories(path / "Answer");
        std::ofstream(path / "Answer" / "Answer 1.txt", std::ios::binary)
            << "\xC0\r\n\xC2\r\n\xC5\r\n";
        std::filesystem::current_path(path);
    }
    ~KeyFolder() {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

KeyFolder& Folder() {
    static KeyFolder folder;
    return folder;
}

void BM_SubmitAnswer(benchmark::State& state) {
    Folder();
    geotest::TOptionTicks ticks{};
    ticks[0] = ticks[3] = true;
    for (auto _ : state) {
        geotest::TTestRun run;
        geotest::BeginTest(run);
        benchmark::DoNotOptimize(geotest::SubmitAnswer(run, ticks));
    }
}
BENCHMARK(BM_SubmitAnswer);

void BM_OpenReadCloseFloor(benchmark::State& state) {
    Folder();
    char buffer[4096];
    for (auto _ : state) {
        const int fd = ::open("Answer/Answer 1.txt", O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
        ::close(fd);
    }
}
BENCHMARK(BM_OpenReadCloseFloor);

}  // namespace

BENCHMARK_MAIN();
