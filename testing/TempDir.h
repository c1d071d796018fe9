#pragma once
// A fresh temporary folder that becomes the working directory for one test, since the program
// resolves every data set path against the working directory.

#include <sys/stat.h>
#include <sys/types.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace geotest::testing {

class TempDir {
  public:
    TempDir() {
        std::random_device random;
        for (;;) {
            path_ =
                std::filesystem::temp_directory_path() / ("geotest-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        // Give back permissions taken away by a test so everything can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes bytes to a file below the folder (its relative path in UTF-8), making the folders
    // on the way.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const {
        const auto full = path_ / Utf8(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

    void MakeDir(std::string_view relative) const {
        std::filesystem::create_directories(path_ / Utf8(relative));
    }

#ifndef _WIN32
    void MakeFifo(std::string_view relative) const {
        const auto full = path_ / Utf8(relative);
        std::filesystem::create_directories(full.parent_path());
        if (::mkfifo(full.c_str(), 0644) != 0) std::abort();
    }
#endif

    // The absolute path of a file below the folder as the program's messages spell it: the
    // host's separators, UTF-8.
    std::string HostPathOf(std::string_view relative) const {
        const std::u8string text = (path_ / Utf8(relative).make_preferred()).u8string();
        return std::string(text.begin(), text.end());
    }

  private:
    static std::filesystem::path Utf8(std::string_view text) {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    }

    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace geotest::testing
