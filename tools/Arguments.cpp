/*
 * Sorts a subcommand's arguments into flags, valued options and plain ones in a single
 * left-to-right pass that ends at the first argument it cannot place. Both error helpers return 2,
 * which the parser hands out through status.
 */
#include "tools/Arguments.h"

#include <algorithm>
#include <iostream>

namespace geotest::cli {

int UsageError(std::string_view command, const std::string& message) {
    std::cerr << "geotest-cli " << command << ": " << message << "\n\n" << Usage();
    return 2;
}

int ExtraArgument(std::string_view command, const std::string& arg) {
    return UsageError(command, "лишний аргумент «" + arg + "»");
}

std::optional<CommandLine> ParseArguments(const Args& args, std::string_view command,
                                          const ArgumentRules& rules, int& status) {
    const auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    CommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            status = 0;
            return std::nullopt;
        }
        // Without "=" find gives npos, so name is then the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // A flag is compared whole: "--force=1" does not match "--force".
        if (known(rules.Flags, arg)) {
            out.Flags.insert(arg);
        } else if (known(rules.Valued, name) && equals != std::string::npos) {
            out.Values[name] = arg.substr(equals + 1);
        } else if (known(rules.Valued, arg)) {
            if (i + 1 >= args.size()) {
                status = UsageError(command, "после " + arg + " нужно значение");
                return std::nullopt;
            }
            // The next argument is the value whatever it looks like, even "--help"; a repeated
            // option keeps its last value.
            out.Values[arg] = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here: it counts as plain.
            status = UsageError(command, "неизвестный параметр «" + arg + "»");
            return std::nullopt;
        } else if (out.Plain.size() == rules.MaxPlain) {
            status = ExtraArgument(command, arg);
            return std::nullopt;
        } else {
            out.Plain.push_back(arg);
        }
    }
    // On success status stays as the caller set it.
    return out;
}

}  // namespace geotest::cli
