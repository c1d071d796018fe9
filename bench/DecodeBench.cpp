// Our bitmap reader against Qt's QImage reader on the same bytes.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <map>
#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"

namespace {

// A picture of the given size and depth, made once per shape.
const std::string& Picture(int width, int height, int bpp, bool topDown = false) {
    // References into a std::map stay valid as other keys are inserted, so a bench can hold the
    // returned bytes while later shapes are added.
    static std::map<std::string, std::string> cache;
    // The key has to carry each argument that changes the bytes, the row order included:
    // "8000x6000x24t" and "8000x6000x24b" are two pictures.
    const std::string key = std::to_string(width) + "x" + std::to_string(height) + "x" +
                            std::to_string(bpp) + (topDown ? "t" : "b");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    geotest::BitmapPlan plan;
    plan.Width = width;
    plan.Height = height;
    plan.BitsPerPixel = bpp;
    plan.TopDown = topDown;
    plan.Values.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < plan.Values.size(); ++i) {
        // With a palette the value is an index, and % 251 keeps it under the 256 entries; as 320 %
        // 251 is 69, the second row of a 320-wide picture starts at 69 and not at 0 again.
        // Otherwise it is a scattered 24-bit colour: i = 1 gives 0x3779B1.
        plan.Values[i] = bpp <= 8 ? static_cast<std::uint32_t>(i % 251)
                                  : static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    if (bpp <= 8) {
        // A grey ramp: the multiplication repeats the index in three bytes, so entry 0x7F is
        // 0x7F7F7F.
        for (int i = 0; i < 256; ++i)
            plan.Palette.push_back(static_cast<std::uint32_t>(i) * 0x010101u);
    }
    return cache.emplace(key, geotest::EncodeBitmap(plan)).first->second;
}

void Ours(benchmark::State& state, int width, int height, int bpp) {
    // Fetched before the loop, so making and encoding the picture is not timed.
    const std::string& bytes = Picture(width, height, bpp);
    for (auto _ : state) benchmark::DoNotOptimize(geotest::DecodeBitmap(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void OursClipped(benchmark::State& state, int width, int height, int bpp, bool topDown) {
    const std::string& bytes = Picture(width, height, bpp, topDown);
    for (auto _ : state) {
        // A new source for each pass, so none starts from where the last one stopped reading.
        geotest::MemorySource source(bytes);
        benchmark::DoNotOptimize(geotest::DecodeBitmapClipped(source, 320, 240));
    }
}

void Qt(benchmark::State& state, int width, int height, int bpp) {
    const std::string& bytes = Picture(width, height, bpp);
    // Wraps the bytes without copying them; they must outlive data, which the static cache in
    // Picture ensures.
    const QByteArray data =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (auto _ : state) benchmark::DoNotOptimize(QImage::fromData(data, "BMP"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(Ours, 320x240_24bit, 320, 240, 24);
BENCHMARK_CAPTURE(Qt, 320x240_24bit, 320, 240, 24);
BENCHMARK_CAPTURE(Ours, 320x240_8bit, 320, 240, 8);
BENCHMARK_CAPTURE(Qt, 320x240_8bit, 320, 240, 8);
BENCHMARK_CAPTURE(Ours, 4000x3000_24bit, 4000, 3000, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, 4000x3000_24bit, 4000, 3000, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, 8000x6000_24bit, 8000, 6000, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, 8000x6000_24bit, 8000, 6000, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursClipped, 8000x6000_24bit_bottom_up_top_left, 8000, 6000, 24, false);
BENCHMARK_CAPTURE(OursClipped, 8000x6000_24bit_top_down_top_left, 8000, 6000, 24, true);
BENCHMARK_CAPTURE(OursClipped, 320x240_24bit, 320, 240, 24, false);

}  // namespace

int main(int argc, char** argv) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Has to precede the run: at four bytes a pixel the 8000 x 6000 picture takes 192,000,000
    // bytes, and Qt would be timed refusing it.
    QImageReader::setAllocationLimit(0);  // Qt 6 refuses pictures over 128 MB by default
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
