/*
 * Turns GEOTEST_CLI into one string, built on the first call and returned by reference.
 */
#include "tools/tests/CliProgram.h"

namespace geotest::testing {

const std::string& CliProgram() {
    static const std::string program = GEOTEST_CLI;
    return program;
}

}  // namespace geotest::testing
