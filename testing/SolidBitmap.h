#pragma once
// A bitmap file of one colour, for data sets made in tests.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/BitmapWriter.h"

namespace geotest::testing {

inline std::string SolidBitmap(int width, int height, std::uint32_t colour = 0x336699) {
    BitmapPlan plan;
    plan.Width = width;
    plan.Height = height;
    plan.Values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return EncodeBitmap(plan);
}

}  // namespace geotest::testing
