#pragma once
// A subcommand's arguments: the flags and valued options it knows ("--force", "--surname S" or
// "--surname=S") and its plain arguments, at most a given number. --help or -h prints the usage.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/Cli.h"

namespace geotest::cli {

struct CommandLine {
    std::set<std::string> Flags;                // the flags given
    std::map<std::string, std::string> Values;  // the valued options given
    std::vector<std::string> Plain;             // the rest, in order
    bool Has(const std::string& flag) const { return Flags.count(flag) != 0; }
};

struct ArgumentRules {
    std::vector<std::string> Flags;
    std::vector<std::string> Valued;
    std::size_t MaxPlain = 0;
};

// The parsed arguments, or nothing with status set: 0 after --help, 2 after a wrong argument
// (said, with the usage, on standard error as "geotest-cli COMMAND: ...").
std::optional<CommandLine> ParseArguments(const Args& args, std::string_view command,
                                          const ArgumentRules& rules, int& status);

// Says a usage error of the command with the usage; returns 2.
int UsageError(std::string_view command, const std::string& message);

// The usage error for a plain argument past the ones the command takes; returns 2.
int ExtraArgument(std::string_view command, const std::string& arg);

}  // namespace geotest::cli
