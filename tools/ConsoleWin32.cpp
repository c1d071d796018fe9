/*
 * Connects std::cin, std::cout and std::cerr to a Windows console, and turns console events into a
 * flag that a writing command can poll. SetUpConsole swaps in a stream buffer only for a stream
 * that is a console; redirected ones keep their own buffers in binary mode. Output gathers as
 * UTF-8 until a line end or a flush, then goes out as UTF-16; input makes the opposite trip one
 * console read at a time. The interrupt half shares two atomics between Note, which Windows runs
 * on a thread of its own, and the InterruptCatcher the command holds.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "tools/Console.h"

namespace geotest::cli {
namespace {

// GetConsoleMode succeeds only on a console handle, so a file or a pipe gives false here.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest prefix of text that ends on a whole UTF-8 character.
std::size_t WholeCharacters(const std::string& text) {
    std::size_t end = text.size();
    std::size_t back = 0;
    // Steps back over continuation bytes (10xxxxxx) to reach the lead byte of the last character.
    while (back < 4 && back < end &&
           (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back < end) {
        const auto lead = static_cast<unsigned char>(text[end - 1 - back]);
        // The lead byte tells how many bytes its character needs. For "a" followed by a lone D0,
        // back is 0 and the length is 2, more than the 1 byte present, so the result is 1 and D0
        // waits for its second byte.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1) return end - 1 - back;  // the last character is cut short
    }
    return end;
}

// UTF-8 written to a console as UTF-16.
class ConsoleOutput : public std::streambuf {
  public:
    explicit ConsoleOutput(HANDLE handle) : handle_(handle) {}

  protected:
    // No put area is ever set, so single characters arrive here one by one; holding them until a
    // line end lets the bytes of one character meet before conversion.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            pending_ += static_cast<char>(c);
            if (c == '\n') Flush();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        // A line end anywhere sends all that is pending, including the start of the next line
        // after it.
        if (pending_.find('\n') != std::string::npos) Flush();
        return n;
    }
    int sync() override {
        Flush();
        return 0;
    }

  private:
    void Flush() {
        const std::size_t whole = WholeCharacters(pending_);
        // Nothing but the beginning of a character is pending: it stays for the next write.
        if (whole == 0) return;
        // The first call only measures. "Да\n" is 5 bytes but 3 UTF-16 units, so the byte count
        // can't serve as the size.
        const int size =
            ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(),
                              size);
        DWORD written = 0;
        ::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        // Bytes of a character cut short stay at the front, where the next write completes them.
        pending_.erase(0, whole);
    }

    HANDLE handle_;
    std::string pending_;
};

// A console's typed lines, read as UTF-16 and given as UTF-8 with "\n" line ends.
class ConsoleInput : public std::streambuf {
  public:
    explicit ConsoleInput(HANDLE handle) : handle_(handle) {}

  protected:
    int_type underflow() override {
        // Characters from the last read are still unread; asking the console again would lose
        // them.
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        wchar_t wide[1024];
        DWORD read = 0;
        if (!::ReadConsoleW(handle_, wide, 1024, &read, nullptr) || read == 0)
            return traits_type::eof();
        std::wstring text(wide, read);
        for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n"))
            text.erase(at, 1);
        // Ctrl-Z at the start of a line ends the input, as in cmd.exe.
        if (text.starts_with(L'\x1A')) return traits_type::eof();
        const int size = ::WideCharToMultiByte(
            CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        buffer_.assign(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                              buffer_.data(), size, nullptr, nullptr);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return buffer_.empty() ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }

  private:
    HANDLE handle_;
    // Holds the bytes the get area points into, so it may change only when they are used up,
    // followed by a new setg.
    std::string buffer_;
};

}  // namespace

void SetUpConsole() {
    // Static because rdbuf keeps just a pointer, which must stay valid after this function
    // returns.
    static ConsoleOutput out(::GetStdHandle(STD_OUTPUT_HANDLE));
    static ConsoleOutput err(::GetStdHandle(STD_ERROR_HANDLE));
    static ConsoleInput in(::GetStdHandle(STD_INPUT_HANDLE));
    if (IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE))) {
        std::cout.rdbuf(&out);
    } else {
        // In text mode the C runtime would write each "\n" as "\r\n".
        _setmode(_fileno(stdout), _O_BINARY);
    }
    if (IsConsole(::GetStdHandle(STD_ERROR_HANDLE))) {
        std::cerr.rdbuf(&err);
    } else {
        _setmode(_fileno(stderr), _O_BINARY);
    }
    if (IsConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        std::cin.rdbuf(&in);
    } else {
        // Binary input keeps the "\r" of a Windows line end; the reader of the line has to drop
        // it, as ParseAnswerLine does.
        _setmode(_fileno(stdin), _O_BINARY);
    }
}

bool StandardInputIsTerminal() {
    return IsConsole(::GetStdHandle(STD_INPUT_HANDLE));
}

bool StandardErrorIsTerminal() {
    return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

namespace {

std::atomic<DWORD> caught{0};
// Set once the command has reached its stopping point; it releases a Note that is waiting.
std::atomic<bool> ended{false};

BOOL WINAPI Note(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
        event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    DWORD none = 0;
    // CTRL_C_EVENT is 0, so the event is stored plus one to keep 0 meaning "none". The exchange
    // succeeds only from 0, so the first event is the one kept.
    caught.compare_exchange_strong(none, event + 1);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Windows ends the process as soon as this returns (and after about five seconds anyway):
    // wait for the command to reach a point where it leaves nothing half done.
    for (int waited = 0; waited < 4500 && !ended.load(); waited += 10) ::Sleep(10);
    return TRUE;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
    // Both flags are reset before the handler is installed, so what an earlier catcher left behind
    // doesn't count as a new interruption.
    caught = 0;
    ended = false;
    ::SetConsoleCtrlHandler(Note, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
    // Comes first so that a Note still waiting out a closed window can return within one 10 ms
    // sleep.
    ended = true;
    ::SetConsoleCtrlHandler(Note, FALSE);
}

bool InterruptCatcher::Interrupted() const {
    return caught.load() != 0;
}

void InterruptCatcher::EndAsInterrupted() {
    // ExitProcess doesn't flush C++ streams, so text still held in them would be lost.
    std::cout.flush();
    std::cerr.flush();
    ended = true;
    // The status Windows gives a console program ended by Ctrl-C.
    ::ExitProcess(static_cast<UINT>(0xC000013AL));
}

}  // namespace geotest::cli
