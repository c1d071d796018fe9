#include <unistd.h>

#include "tools/Console.h"

namespace geotest::cli {

void SetUpConsole() {}

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

}  // namespace geotest::cli
