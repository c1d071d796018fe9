#pragma once
// The source tree's folder, as the test programs can open it (under Wine, through drive Z:).
// Compiled in one file only: it names this checkout, and kept out of the tests' own compile
// lines it lets their objects be reused from one checkout to another.

namespace geotest::testing {

const char* SourceFolder();

}  // namespace geotest::testing
