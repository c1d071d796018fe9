// geotest-cli: the test engine without windows, for people and tests.
#include <iostream>
#include <string>

#include "tools/Cli.h"

namespace geotest::cli {

const char* Usage() {
    return "Usage:\n"
           "  geotest-cli run [--surname S] [--first-name F] [--patronymic P] [DIR]\n"
           "      Takes the test in DIR (default: the current folder) without windows.\n"
           "      Reads one line per question from standard input: the ticked options as the\n"
           "      letters А Б В Г Д Е Ж З И К in any order, spaces ignored, an empty line for\n"
           "      nothing ticked. Prints the results report after the fifteenth answer.\n"
           "      Exit status: 0 done, 1 a data file failed, 2 bad arguments or answers.\n"
           "  geotest-cli picture FILE OUT.ppm\n"
           "      Decodes FILE as the picture area would and writes the whole picture as PPM.\n"
           "  geotest-cli text FILE\n"
           "      Prints the lines the question box would show for FILE, in UTF-8.\n"
           "      Both exit with 1 and the error box's message when the file fails.\n"
           "  geotest-cli check [--fix-encoding] [DIR]\n"
           "      Checks the data set in DIR (default: the current folder) before a lesson: every\n"
           "      file found and readable, pictures decodable, texts and keys in Windows-1251,\n"
           "      every key naming options. Exit status 0 when the test can run, 1 otherwise.\n"
           "      --fix-encoding rewrites UTF-8 texts and keys as Windows-1251, keeping NAME.bak.\n"
           "  geotest-cli --help\n";
}

}  // namespace geotest::cli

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
