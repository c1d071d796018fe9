#pragma once
// Finding the picture a source names, as a teacher means it: "\" and "/" both separate folders
// (a source written on Windows), and a name that matches a file only when letter case or the
// way a letter is composed is ignored ("1.PNG" for "1.png", "й" saved on a Mac as "и" and a
// combining breve) is that file, named so the teacher can correct it.

#include <filesystem>
#include <string>
#include <vector>

namespace geotest::cli {

struct PictureLookup {
    // The file to read: as found, or as written when nothing matched (reading it then says why).
    std::filesystem::path File;
    // When found only with case or composition ignored: its name as on disk, relative to the
    // source's folder, "/" between folders (UTF-8).
    std::string FoundAs;
    // When two or more entries of a folder match so and none exactly: their names (UTF-8).
    std::vector<std::string> Twins;
};

// The picture written (UTF-8, as in the source) relative to folder.
PictureLookup FindPicture(const std::filesystem::path& folder, const std::string& written);

// A name as matched loosely: its accented letters composed, its letter case folded.
std::u32string LooseName(const std::string& name);

}  // namespace geotest::cli
