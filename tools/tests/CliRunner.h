#pragma once
// Runs geotest-cli as a user would, in a given folder, with standard input from a string.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/Slurp.h"

namespace geotest::testing {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline CliResult RunCli(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    const auto io =
        std::filesystem::temp_directory_path() / ("geotest-cli-io-" + std::to_string(::getpid()));
    std::filesystem::create_directories(io);
    std::ofstream(io / "in", std::ios::binary) << input;
    std::string command = "cd " + Quote(workDir.string()) + " && " + Quote(GEOTEST_CLI);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " <" + Quote((io / "in").string()) + " >" + Quote((io / "out").string()) + " 2>" +
               Quote((io / "err").string());
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = Slurp(io / "out");
    result.err = Slurp(io / "err");
    std::filesystem::remove_all(io);
    return result;
}

}  // namespace geotest::testing
