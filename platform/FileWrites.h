#pragma once
// What a careful write of a teacher's file needs from the host: its data through to the disk
// before a rename makes it count, and the owner a file had before it was written anew.

#include <filesystem>

namespace geotest {

// Writes a file's (or, on POSIX, a folder's) data through to the disk; false when it cannot.
bool FlushToDisk(const std::filesystem::path& path);

// Gives file the owner and group of model where the host permits it (POSIX, when run by their
// owner or root); Windows files keep their folder's inherited rights. False when it could not.
bool KeepOwner(const std::filesystem::path& model, const std::filesystem::path& file);

}  // namespace geotest
