#pragma once
// The geotest-cli program these tests start, as a path the test programs can open. Kept out of
// the tests' own compile lines (it names the build's folder), so that their compiled objects
// can be reused from one checkout to another.

#include <string>

namespace geotest::testing {

const std::string& CliProgram();

}  // namespace geotest::testing
