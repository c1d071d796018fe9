#include "editor/NewSet.h"

#include <system_error>
#include <vector>

#include "platform/FolderSwap.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"

namespace geotest::editor {

namespace fs = std::filesystem;

bool HoldsSet(const fs::path& folder) {
    std::error_code ec;
    return !DataSetFoldersIn(folder, ec).empty();
}

std::optional<fs::path> InstalledSample(const fs::path& programFile) {
    const fs::path bin = programFile.parent_path();
    for (const fs::path& sample :
         {bin / "sample", bin.parent_path() / "share" / "geotest" / "sample"}) {
        if (HoldsSet(sample)) return sample;
    }
    return std::nullopt;
}

bool CopySetInto(EditedSet& set, const fs::path& from, std::string& why) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (ec || !HoldsSet(from)) {
        why = "в папке «" + HostPathOf(from) + "» нет теста";
        return false;
    }
    // The program's readers take formed paths from the current folder.
    if (!EnterFolder(HostPathOf(from), why)) return false;
    const EditedSet other = EditedSet::Open();
    std::vector<std::string> pictures;
    for (int n = 1; n <= QuestionCount; ++n)
        pictures.push_back(ResolveFormedPath(PicturePath(n)).HostPath);
    std::string back;
    if (!EnterFolder(HostPathOf(here), back)) {
        why = back;
        return false;
    }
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
