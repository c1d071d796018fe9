/*
 * Hands out the source path fixed at compile time by GEOTEST_SOURCE_DIR.
 */
#include "testing/SourceFolder.h"

namespace geotest::testing {

const char* SourceFolder() {
    return GEOTEST_SOURCE_DIR;
}

}  // namespace geotest::testing
