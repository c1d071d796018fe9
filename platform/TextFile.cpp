#include "platform/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Failure.h"

namespace geotest {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = 26;

bool IsLineControl(char c) {
    return c == kLf || c == kCr || c == kCtrlZ;
}

}  // namespace

// A small key needs no 64 KiB buffer: one byte more than the file lets the end be seen at once.
TextFile::TextFile(ReadOnlyFile file)
    : file_(std::move(file)),
      buffer_(static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, file_.Size() + 1))) {}

TextFile TextFile::Open(std::string_view formedPath) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenFormed(formedPath, error)) throw Failure(InOutErrorMessage(error));
    return TextFile(std::move(file));
}

TextFile TextFile::Over(ReadOnlyFile file) {
    return TextFile(std::move(file));
}

TextFile TextFile::OpenHost(const std::string& hostPath) {
    ReadOnlyFile file;
    FileError error;
    if (!file.OpenHost(hostPath, error)) throw Failure(InOutErrorMessage(error));
    return TextFile(std::move(file));
}

bool TextFile::Fill() {
    if (pos_ < end_) return true;
    if (eof_ || !file_.IsOpen()) return false;
    int err = 0;
    const std::ptrdiff_t n = file_.Read(buffer_.data(), buffer_.size(), err);
    if (n < 0) throw Failure(ReadErrorMessage(err));
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    eof_ = n == 0;
    return n > 0;
}

int TextFile::Peek() {
    if (!Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

std::string TextFile::ReadLine() {
    std::string line;
    bool endedByCtrlZ = false;
    while (Fill()) {
        // Take the plain run of bytes up to the next line control at once.
        const char* begin = buffer_.data() + pos_;
        const char* stop =
            std::find_if(begin, static_cast<const char*>(buffer_.data() + end_), IsLineControl);
        line.append(begin, stop);
        pos_ += static_cast<std::size_t>(stop - begin);
        if (pos_ == end_) continue;

        const char c = buffer_[pos_++];
        if (c == kLf) break;
        if (c == kCtrlZ) {
            endedByCtrlZ = true;
            break;
        }
        // A CR: with a LF after it the line ends; alone it is dropped.
        if (Peek() == kLf) {
            ++pos_;
            break;
        }
    }
    if (endedByCtrlZ) {
        for (int c = Peek(); c >= 0 && c != kCtrlZ; c = Peek()) {
            ++pos_;
            if (c == kLf) break;
        }
    }
    return line;
}

}  // namespace geotest
