// geotest-cli: the test engine without windows, for people and tests.
#include <cerrno>
#include <clocale>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/Cp1251.h"
#include "tools/Cli.h"
#include "tools/Console.h"
#include "tools/WholeFile.h"

namespace {

int Dispatch(const geotest::cli::Args& args) {
    using namespace geotest::cli;
#ifndef _WIN32
    // The system's reasons ("Read-only file system") in the user's language and encoding; numbers
    // and everything else stay as the C locale has them. Windows words them in its own language.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
#endif
    SetUpConsole();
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
    if (command == "build") return BuildCommand(rest);
    if (command == "preview") return PreviewCommand(rest);
    std::cerr << "geotest-cli: неизвестная команда «" << command << "»\n\n" << Usage();
    return 2;
}

// A command whose output could not all be written (a full disk, a medium gone) has failed,
// whatever it did besides: a report cut short must not pass for a whole one.
int Main(const geotest::cli::Args& args) {
    const int status = Dispatch(args);
    errno = 0;
    std::cout.flush();
    if (std::cout) return status;
    const std::error_code ec(errno != 0 ? errno : EIO, std::generic_category());
    std::cerr << "geotest-cli: не удалось вывести результат: " << geotest::cli::FailureText(ec)
              << '\n';
    return status == 0 ? 1 : status;
}

}  // namespace

#ifdef _WIN32
// Windows gives the arguments as UTF-16; the commands take UTF-8, as on Linux.
int wmain(int argc, wchar_t** argv) {
    geotest::cli::Args args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring wide(argv[i]);
        std::string utf8;
        for (std::size_t at = 0; at < wide.size(); ++at) {
            char32_t cp = static_cast<char16_t>(wide[at]);
            // A surrogate pair is one character.
            if (cp >= 0xD800 && cp < 0xDC00 && at + 1 < wide.size()) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(wide[++at]) - 0xDC00);
            }
            utf8 += geotest::EncodeUtf8(cp);
        }
        args.push_back(utf8);
    }
    return Main(args);
}
#else
int main(int argc, char** argv) {
    return Main(geotest::cli::Args(argv + 1, argv + argc));
}
#endif
