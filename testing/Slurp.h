#pragma once
// A whole file's bytes, for comparing what a test or a tool wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace geotest::testing {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace geotest::testing
