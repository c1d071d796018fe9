#pragma once
// A new test in a folder that holds none: fifteen empty questions, or a copy of the sample for
// the teacher to change. Either is only an edit until it is saved.

#include <filesystem>
#include <optional>
#include <string>

#include "editor/EditedSet.h"

namespace geotest::editor {

// Whether the folder holds a data set: any of its three folders, in any letter case.
bool HoldsSet(const std::filesystem::path& folder);

// The sample installed with the program whose file this is: beside it in "sample" (Windows'
// installer and packages), or in share/geotest/sample beside its bin folder (Linux packages).
std::optional<std::filesystem::path> InstalledSample(const std::filesystem::path& programFile);

// Makes set's questions those of the set in from (texts, keys and pictures, the pictures taken as
// a chosen picture is), each an edit of set's. False, with why (UTF-8), when from's set cannot be
// read whole; set is then unchanged. The current folder is the same after as before.
bool CopySetInto(EditedSet& set, const std::filesystem::path& from, std::string& why);

}  // namespace geotest::editor
