// geotest-cli: the test engine without windows, for people and tests.
#include <iostream>
#include <string>

#include "tools/Cli.h"

int main(int argc, char** argv) {
    using namespace geotest::cli;
    const Args args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << Usage();
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    const Args rest(args.begin() + 1, args.end());
    if (command == "run") return RunCommand(rest);
    if (command == "picture") return PictureCommand(rest);
    if (command == "text") return TextCommand(rest);
    if (command == "check") return CheckCommand(rest);
    std::cerr << "geotest-cli: unknown command \"" << command << "\"\n\n" << Usage();
    return 2;
}
