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

// Whether standard error is a terminal (so a progress line may be rewritten in place).
bool StandardErrorIsTerminal();

// While one lives, Ctrl-C, a kill's SIGTERM and a closed terminal (SIGHUP; on Windows Ctrl-C,
// Ctrl-Break and a closed console window) no longer end the program at once: they are noted, so
// a command that writes can stop at a point where it leaves nothing half done, then end as the
// interruption would have ended it (EndAsInterrupted). One at a time.
class InterruptCatcher {
  public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // Whether an interruption came since this began.
    bool Interrupted() const;

    // Ends the program as the interruption would have (killed by its signal; on Windows the
    // status of a program ended by Ctrl-C), standard output flushed first.
    [[noreturn]] void EndAsInterrupted();
};

}  // namespace geotest::cli
