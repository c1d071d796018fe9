#pragma once
// The terminal the tool talks to; std::cin, std::cout and std::cerr carry UTF-8 either way.
//
// POSIX: bytes pass as they are. Windows: standard output and error are written with
// WriteConsoleW when they are a console, so Russian shows whatever the console's code page, and
// as UTF-8 bytes when redirected to a file or a pipe (line ends "\n", as on Linux); a console's
// typed input is read with ReadConsoleW, piped input is taken as UTF-8 bytes.

namespace geotest::cli {

// Sets the standard streams up as above; call once before using them.
void SetUpConsole();

// Whether standard input is a person at a terminal (so prompts make sense).
bool StandardInputIsTerminal();

}  // namespace geotest::cli
