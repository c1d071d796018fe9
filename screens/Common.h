#pragma once
// What the three screens share: the one test run, and their texts written in UTF-8 source.

#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace geotest::screens {

// The run of this process, alive from start-up to the end.
extern TTestRun TestRun;

// A screen's text, written in UTF-8 source, as the Windows-1251 the forms take.
std::string InCp1251(std::string_view utf8);

}  // namespace geotest::screens
