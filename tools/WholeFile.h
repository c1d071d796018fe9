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

// WriteWholeFile, then the bytes flushed through to the disk; false with ec set when either fails.
bool WriteFlushed(const std::filesystem::path& path, const std::string& bytes, std::error_code& ec);

// The name beside file with suffix added: "Answer 6.txt.new" for (…/Answer 6.txt, ".new").
std::filesystem::path Beside(const std::filesystem::path& file, const std::string& suffix);

// Replaces file with bytes so that it is the old file or the new one whole at every moment, and
// never writes through a link standing there: the bytes go into Beside(file, ".new"), flushed,
// given the old file's rights and owner (where permitted), then renamed over it. False with ec
// set, the ".new" removed, when a step fails.
bool ReplaceWholeFile(const std::filesystem::path& file, const std::string& bytes,
                      std::error_code& ec);

// Why a file operation failed, for a teacher (UTF-8): a full disk said as such, anything else in
// the host's words.
std::string FailureText(const std::error_code& ec);
// The same for a file or folder that could not be made at path: a name longer than any disk
// holds (255 characters) is said to be too long whatever the host reports (Windows: "path not
// found").
std::string FailureText(const std::error_code& ec, const std::filesystem::path& path);

}  // namespace geotest::cli
