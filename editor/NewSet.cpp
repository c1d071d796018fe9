/*
 * Tells whether a folder holds a data set, finds the sample installed with the program, and copies
 * another set's questions into the one being edited. The copy is made of ordinary edits through
 * EditedSet's setters, so nothing reaches the disk here.
 */
#include "editor/NewSet.h"

#include <system_error>
#include <vector>

#include "platform/FolderSwap.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"

namespace geotest::editor {

namespace fs = std::filesystem;

// A listing error is not passed on: the answer rests on the list alone.
bool HoldsSet(const fs::path& folder) {
    std::error_code ec;
    return !DataSetFoldersIn(folder, ec).empty();
}

std::optional<fs::path> InstalledSample(const fs::path& programFile) {
    const fs::path bin = programFile.parent_path();
    // The first that holds a set wins: for /usr/bin/x, /usr/bin/sample is tried before
    // /usr/share/geotest/sample.
    for (const fs::path& sample :
         {bin / "sample", bin.parent_path() / "share" / "geotest" / "sample"}) {
        if (HoldsSet(sample)) return sample;
    }
    return std::nullopt;
}

bool CopySetInto(EditedSet& set, const fs::path& from, std::string& why) {
    if (!HoldsSet(from)) {
        why = "в папке «" + HostPathOf(from) + "» нет теста";
        return false;
    }
    EditedSet other;
    std::vector<std::string> pictures;
    const bool read = InFolder(
        HostPathOf(from),
        [&] {
            // Open and ResolveFormedPath work from the current folder, so both must run inside
            // InFolder.
            other = EditedSet::Open();
            for (int n = 1; n <= QuestionCount; ++n)
                pictures.push_back(ResolveFormedPath(PicturePath(n)).HostPath);
        },
        why);
    if (!read) return false;
    // Edits go to a copy that replaces set only after the last question; a picture refused at
    // question 9 leaves set untouched. The copy keeps set's own baseline, so a text equal to the
    // one set was opened with is not marked changed.
    EditedSet copy = set;
    for (int n = 1; n <= QuestionCount; ++n) {
        copy.SetText(n, other.Question(n).Text);
        copy.SetTicks(n, other.Question(n).Ticks);
        if (!copy.SetPicture(n, FsPath(pictures[static_cast<std::size_t>(n - 1)]), why)) {
            why = "рисунок к вопросу " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    set = std::move(copy);
    return true;
}

}  // namespace geotest::editor
