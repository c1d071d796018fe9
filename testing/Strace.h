#pragma once
// A program run under strace with a fault injected at one system call: the kill, Ctrl-C or
// failing stick a teacher's tool meets at that very moment (POSIX only).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace geotest::testing {

inline bool HasStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

// Runs command (a shell command line, with its own redirections) in folder, strace injecting
// fault ("signal=SIGKILL", "error=EIO") at the when-th call of call; std::system's status.
// AddressSanitizer's leak check cannot run under a tracer: it is left out.
inline int RunFaultedAt(const std::filesystem::path& folder, const std::string& call, int when,
                        const std::string& fault, const std::string& command) {
    const std::string line = "cd '" + folder.string() +
                             "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                             "strace -f -o /dev/null -e inject=" +
                             call + ":" + fault + ":when=" + std::to_string(when) + " " + command;
    return std::system(line.c_str());
}

}  // namespace geotest::testing
