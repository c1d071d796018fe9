#pragma once
// Runs geotest-cli as a user would, in a given folder, with standard input from a string, and
// collects its exit status and both outputs (through pipes on Windows, files elsewhere).

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/Slurp.h"
#include "tools/tests/CliProgram.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

namespace geotest::testing {

// A name for one run's files, unique in this process even when runs overlap in threads.
inline std::string RunId() {
    static std::atomic<int> runs{0};
#ifdef _WIN32
    const auto process = ::GetCurrentProcessId();
#else
    const auto process = ::getpid();
#endif
    return std::to_string(process) + "-" + std::to_string(runs++);
}

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    int signal = 0;  // POSIX: the signal that ended it (status is then 128 + it, as a shell says)
    bool consoleWindow = false;  // Windows, Ctrl-C: the program's console had a window
};

// How many times part stands in text (a message said once is said once, not per file).
inline int Times(const std::string& text, const std::string& part) {
    int times = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++times;
    return times;
}

#ifdef _WIN32

// One argument of a Windows command line, quoted by the rules the C runtime parses it back with.
inline std::wstring QuoteArgument(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

inline std::wstring Wide(const std::string& utf8) {
    const std::u8string text(utf8.begin(), utf8.end());
    return std::filesystem::path(text).wstring();
}

// Waits for a started program's end; its exit status. Closes its handles.
inline int ExitStatusOf(PROCESS_INFORMATION& process) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// geotest-cli's command line with args, each quoted.
inline std::wstring CliCommandLine(const std::vector<std::string>& args) {
    std::wstring command = QuoteArgument(Wide(CliProgram()));
    for (const auto& arg : args) command += L" " + QuoteArgument(Wide(arg));
    return command;
}

// Reads a pipe to its end.
inline std::string ReadAll(HANDLE pipe) {
    std::string bytes;
    char chunk[4096];
    DWORD n = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes.append(chunk, n);
    return bytes;
}

// Standard input from a file, standard output and error through pipes, as a shell pipeline
// gives them.
inline CliResult RunCli(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    const auto inPath = std::filesystem::temp_directory_path() / ("geotest-cli-in-" + RunId());
    std::ofstream(inPath, std::ios::binary) << input;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE in = ::CreateFileW(inPath.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    ::CreatePipe(&outRead, &outWrite, &inherit, 0);
    ::CreatePipe(&errRead, &errWrite, &inherit, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = CliCommandLine(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    CliResult result;
    const bool started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         workDir.c_str(), &startup, &process);
    // A program that did not start says why, so a failed run is not just status -1.
    if (!started) result.err = "CreateProcessW failed: error " + std::to_string(::GetLastError());
    for (const HANDLE handle : {in, outWrite, errWrite}) ::CloseHandle(handle);
    if (started) {
        std::thread errors([&] { result.err = ReadAll(errRead); });
        result.out = ReadAll(outRead);
        errors.join();
        result.status = ExitStatusOf(process);
    }
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    std::error_code ec;
    std::filesystem::remove(inPath, ec);
    return result;
}

// Ctrl-C reaches the processes of a console. The program gets a console of its own without a
// window (CREATE_NO_WINDOW): a console window, which AllocConsole would show, takes the focus
// from the window tests on the same display. The test joins that console only to press the key,
// and lets Ctrl-C pass by itself.
inline BOOL WINAPI LetCtrlCPass(DWORD event) {
    return event == CTRL_C_EVENT;
}

// Whether the console had a window.
inline bool PressCtrlCAt(DWORD processId) {
    static const bool handled = ::SetConsoleCtrlHandler(LetCtrlCPass, TRUE);
    (void)handled;
    // Joining a console may put its handles in place of the test's own standard ones.
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE own[3];
    for (int i = 0; i < 3; ++i) own[i] = ::GetStdHandle(kinds[i]);
    ::FreeConsole();
    bool window = false;
    if (::AttachConsole(processId)) {
        window = ::GetConsoleWindow() != nullptr;
        ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        ::FreeConsole();
    }
    for (int i = 0; i < 3; ++i) ::SetStdHandle(kinds[i], own[i]);
    return window;
}

// Runs geotest-cli until its output shows when, then presses Ctrl-C as a person at its console
// would, and waits for its end; status is the exit status (0xC000013A for a program Ctrl-C
// ended). Output and error go to one file, as on a console; input is the console's.
inline CliResult InterruptCli(const std::filesystem::path& workDir,
                              const std::vector<std::string>& args, const std::string& when) {
    const auto outPath = std::filesystem::temp_directory_path() / ("geotest-cli-out-" + RunId());
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out =
        ::CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::wstring command = CliCommandLine(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;  // the new console's
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    CliResult result;
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         workDir.c_str(), &startup, &process)) {
        for (int waited = 0; waited < 30000; waited += 10) {
            if (Slurp(outPath).find(when) != std::string::npos ||
                ::WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0)
                break;
        }
        result.consoleWindow = PressCtrlCAt(process.dwProcessId);
        result.status = ExitStatusOf(process);
    }
    ::CloseHandle(out);
    result.out = Slurp(outPath);
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    return result;
}

#else

inline std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline CliResult RunCli(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    const auto io = std::filesystem::temp_directory_path() / ("geotest-cli-io-" + RunId());
    std::filesystem::create_directories(io);
    std::ofstream(io / "in", std::ios::binary) << input;
    std::string command = "cd " + Quote(workDir.string()) + " && " + Quote(CliProgram());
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

// Runs geotest-cli until its output shows when, then sends it sent (SIGINT: Ctrl-C at a
// terminal), and waits for its end; status is the exit status, or 128 + the signal that ended it,
// as a shell gives it. ignored: a signal the program is started with ignored, as nohup starts
// it. Output and error go to one file, as on a terminal.
inline CliResult InterruptCli(const std::filesystem::path& workDir,
                              const std::vector<std::string>& args, const std::string& when,
                              int sent = SIGINT, int ignored = 0) {
    const auto outPath = std::filesystem::temp_directory_path() / ("geotest-cli-out-" + RunId());
    std::vector<std::string> argv{CliProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    CliResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || ::chdir(workDir.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        if (ignored != 0) ::signal(ignored, SIG_IGN);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int raw = 0;
    bool ended = false;
    for (int waited = 0; child > 0 && waited < 30000 && !ended; waited += 10) {
        if (Slurp(outPath).find(when) != std::string::npos) break;
        ended = ::waitpid(child, &raw, WNOHANG) == child;
        ::usleep(10000);
    }
    if (child > 0 && !ended) {
        ::kill(child, sent);
        ::waitpid(child, &raw, 0);
    }
    result.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    result.status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    result.out = Slurp(outPath);
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    return result;
}

#endif

}  // namespace geotest::testing
