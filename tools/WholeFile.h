#pragma once
// Whole files as the subcommands read and write them: bytes in, bytes out, no conversion.

#include <filesystem>
#include <optional>
#include <string>

namespace geotest::cli {

// The file's bytes; nothing when it is no regular file or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file's contents with bytes; false when they could not all be written, with the
// reason in ec (a full disk is std::errc::no_space_on_device).
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes,
                    std::error_code& ec);
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

// Why a file operation failed, for a teacher (UTF-8): a full disk said as such, anything else in
// the host's words.
std::string FailureText(const std::error_code& ec);

}  // namespace geotest::cli
