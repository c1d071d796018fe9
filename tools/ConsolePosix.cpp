#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "tools/Console.h"

namespace geotest::cli {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t caught = 0;
struct sigaction before[std::size(kCaught)];

extern "C" void Note(int signal) {
    caught = signal;
}

}  // namespace

void SetUpConsole() {}

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

InterruptCatcher::InterruptCatcher() {
    caught = 0;
    struct sigaction note {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;  // the writes go on; the command looks at Interrupted()
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        ::sigaction(kCaught[i], &note, &before[i]);
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (before[i].sa_handler == SIG_IGN) ::sigaction(kCaught[i], &before[i], nullptr);
    }
}

InterruptCatcher::~InterruptCatcher() {
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        ::sigaction(kCaught[i], &before[i], nullptr);
}

bool InterruptCatcher::Interrupted() const {
    return caught != 0;
}

void InterruptCatcher::EndAsInterrupted() {
    std::cout.flush();
    std::cerr.flush();
    const int signal = caught != 0 ? static_cast<int>(caught) : SIGINT;
    ::signal(signal, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // only if the signal was ignored by whoever started us
}

}  // namespace geotest::cli
