#pragma once
// The runtime library's text files, read line by line, as answer keys are read:
//  - a LF ends a line; CR LF ends a line; a CR not followed by LF is dropped and the line goes on;
//  - a Ctrl-Z (byte 26) ends its line and is taken away; the rest of that line is then skipped
//    up to and including the next LF, stopping early at the end of the file or at another
//    Ctrl-Z, which stays for the next read (and gives an empty line);
//  - at the end of the file every further read yields an empty line, without a failure;
//  - lines of any length are read whole; nothing is trimmed or converted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostFile.h"

namespace geotest {

class TextFile {
  public:
    // Opens a formed path; throws Failure with the runtime library's message when it can't.
    static TextFile Open(std::string_view formedPath);
    // Opens a host path as it is; same failures.
    static TextFile OpenHost(const std::string& hostPath);
    // Reads a file already open, from where it stands.
    static TextFile Over(ReadOnlyFile file);

    // Reads one line by the rules above; throws Failure("I/O error N") when the read fails.
    std::string ReadLine();

    // Whether every byte of the file has been taken.
    bool AtEnd() { return Peek() < 0; }

    void Close() { file_.Close(); }

    // The file read, for reading by position (ReadAt) once the lines wanted are read: on Windows
    // ReadAt moves the reading position the lines go on from.
    ReadOnlyFile& File() { return file_; }

  private:
    explicit TextFile(ReadOnlyFile file);
    // The next byte without taking it, or -1 at the end of the file.
    int Peek();
    bool Fill();

    ReadOnlyFile file_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

}  // namespace geotest
