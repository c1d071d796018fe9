#pragma once
// Fuzz input as a regular file the loaders can open by a host path: a memory file on Linux
// (nothing touches the disk), a temporary file elsewhere.

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#else
#include <process.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#endif

namespace geotest::fuzz {

#ifdef __linux__

class MemFile {
  public:
    MemFile(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("fuzz", MFD_CLOEXEC)) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemFile() { ::close(fd_); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

#else

class MemFile {
  public:
    MemFile(const std::uint8_t* data, std::size_t size) {
        // The process's id in the name: replays of several targets run side by side and share
        // the temporary folder.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("geotest-fuzz-" + std::to_string(_getpid()) + "-" + std::to_string(counter++));
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~MemFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    std::string Path() const {
        const std::u8string text = path_.u8string();
        return std::string(text.begin(), text.end());
    }

  private:
    std::filesystem::path path_;
};

#endif

}  // namespace geotest::fuzz
