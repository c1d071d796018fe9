// The bitmap reader, whole, clipped and only inspected: none may crash, all must agree on
// failures, the clipped picture must be the top-left part of the whole one, and inspecting must
// tell the size and rows given that decoding tells.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Failure.h"

using geotest::Failure;
using geotest::TBitmap;

// Whole pictures above this are only decoded clipped, to keep the fuzzer fast.
constexpr std::uint64_t kWholeLimit = 1u << 17;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string wholeError, clippedError;
    TBitmap whole, clipped;
    geotest::TBitmapInfo info;
    try {
        geotest::MemorySource source(bytes);
        clipped = geotest::DecodeBitmapClipped(source, 320, 240, &info);
    } catch (const Failure& failure) {
        clippedError = failure.what();
    }
    std::string inspectError;
    geotest::TBitmapInfo inspected;
    try {
        geotest::MemorySource source(bytes);
        inspected = geotest::InspectBitmap(source, 320, 240);
    } catch (const Failure& failure) {
        inspectError = failure.what();
    }
    if (inspectError != clippedError || inspected.Width != info.Width ||
        inspected.Height != info.Height || inspected.RowsGiven != info.RowsGiven)
        std::abort();
    if (static_cast<std::uint64_t>(info.Width) * static_cast<std::uint64_t>(info.Height) >
        kWholeLimit)
        return 0;
    try {
        whole = geotest::DecodeBitmap(bytes);
    } catch (const Failure& failure) {
        wholeError = failure.what();
    }
    if (wholeError != clippedError) std::abort();
    if (!wholeError.empty()) return 0;
    if (whole.Pixels.size() != static_cast<std::size_t>(whole.Width) * whole.Height) std::abort();
    if (clipped.Width != std::min(whole.Width, 320) ||
        clipped.Height != std::min(whole.Height, 240))
        std::abort();
    for (int y = 0; y < clipped.Height; ++y) {
        for (int x = 0; x < clipped.Width; ++x) {
            if (clipped.At(x, y) != whole.At(x, y)) std::abort();
        }
    }
    return 0;
}
