#include "editor/SaveSet.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "platform/FileWrites.h"
#include "platform/FolderLock.h"
#include "platform/FolderSwap.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "tools/WholeFile.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;

// Where a formed path's file is in staging: the file the program would open there, or a new one
// under the name it asks for, in its folder as that is named on disk.
fs::path PlaceIn(const fs::path& staging, const std::string& formed) {
    return FsPath(ResolveFormedPathIn(HostPathOf(staging), formed).HostPath);
}

// A new empty folder of this call's own in the temporary folder.
std::optional<fs::path> ScratchFolder(std::error_code& ec) {
    const fs::path temp = fs::temp_directory_path(ec);
    std::random_device random;
    for (int tries = 0; !ec && tries < 100; ++tries) {
        const fs::path folder = temp / ("geotest-editor-check-" + std::to_string(random()));
        if (fs::create_directory(folder, ec)) return folder;
    }
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

// The set's folders in from (old) copied into staging, the changed files written in, all flushed
// to disk when the copy is to replace a set.
bool WriteStaging(const fs::path& from, const fs::path& staging,
                  const std::vector<std::string>& old, std::vector<std::string>& fresh,
                  const EditedSet& set, bool flush, std::error_code& ec) {
    fs::remove_all(staging, ec);
    if (ec || !fs::create_directory(staging, ec)) return false;
    fresh = old;
    for (const std::string_view name : DataSetFolderNames) {
        const bool there = std::any_of(old.begin(), old.end(), [&](const std::string& folder) {
            return FoldedName(folder) == FoldedName(name);
        });
        if (!there) fresh.emplace_back(name);
    }
    for (const std::string& folder : fresh) {
        const fs::path source = from / FsPath(folder), to = staging / FsPath(folder);
        if (std::find(old.begin(), old.end(), folder) != old.end()) {
            fs::copy(source, to, fs::copy_options::recursive, ec);
        } else {
            fs::create_directory(to, ec);
        }
        if (ec) return false;
    }
    for (const auto& [formed, bytes] : set.FilesToWrite()) {
        const fs::path file = PlaceIn(staging, formed);
        fs::remove(file, ec);  // a copy, never the teacher's file: written anew, not through
        if (ec) return false;
        if (!(flush ? cli::WriteFlushed(file, bytes, ec) : cli::WriteWholeFile(file, bytes, ec)))
            return false;
    }
    for (const std::string& folder : flush ? fresh : std::vector<std::string>{}) {
        for (const auto& entry : fs::recursive_directory_iterator(staging / FsPath(folder), ec)) {
            std::error_code typeError;
            if (entry.is_regular_file(typeError)) FlushToDisk(entry.path());
        }
        FlushToDisk(staging / FsPath(folder));
    }
    return !ec;
}

}  // namespace

bool WithEditedCopy(const fs::path& target, const EditedSet& set,
                    const std::function<void(const fs::path&)>& use, std::error_code& ec) {
    std::vector<std::string> old = DataSetFoldersIn(target, ec), fresh;
    if (ec) return false;
    const std::optional<fs::path> scratch = ScratchFolder(ec);
    if (!scratch) return false;
    const bool made = WriteStaging(target, *scratch / "set", old, fresh, set, false, ec);
    if (made) use(*scratch / "set");
    std::error_code cleanUp;
    fs::remove_all(*scratch, cleanUp);
    return made;
}

std::vector<check::Finding> CheckEdited(const fs::path& target, const EditedSet& set,
                                        std::error_code& ec) {
    std::optional<std::vector<check::Finding>> findings;
    const bool made = WithEditedCopy(
        target, set, [&](const fs::path& copy) { findings = check::CheckDataSetIn(copy); }, ec);
    if (made && !findings) ec = std::make_error_code(std::errc::io_error);
    return findings ? *findings : std::vector<check::Finding>{};
}

SetFolder SetFolder::Take(const fs::path& folder) {
    SetFolder taken;
    taken.path_ = folder;
    bool busy = false;
    taken.lock_ = FolderLock::TryHold(folder, busy);
    if (!taken.lock_) {
        taken.access_ = busy ? FolderAccess::Busy : FolderAccess::ReadOnly;
        return taken;
    }
    // Whether a save could write here: the staging folder made and removed again.
    std::error_code ec;
    bool swapped = false;
    const fs::path staging = SwapStaging(folder);
    if (FinishSwap(folder, swapped, ec) && fs::create_directory(staging, ec) &&
        fs::remove(staging, ec)) {
        taken.access_ = FolderAccess::Writable;
    } else {
        taken.lock_.reset();
    }
    return taken;
}

namespace {

// The set in from with set's changes, saved into to's folder in place of the set there.
SaveResult SaveFrom(const fs::path& from, const SetFolder& to, const EditedSet& set) {
    SaveResult result;
    for (int n = 1; n <= QuestionCount; ++n) {
        if (!UnwritableCharacters(set.Question(n).Text).empty()) {
            result.Outcome = SaveOutcome::Unwritable;
            return result;
        }
    }
    if (to.Access() != FolderAccess::Writable) {
        result.Outcome = SaveOutcome::ReadOnly;
        return result;
    }
    const fs::path& target = to.Path();
    std::vector<std::string> copied = DataSetFoldersIn(from, result.Error), fresh;
    if (result.Error) return result;
    const std::vector<std::string> old = DataSetFoldersIn(target, result.Error);
    if (result.Error) return result;
    const fs::path staging = SwapStaging(target);
    std::error_code cleanUp;
    if (!WriteStaging(from, staging, copied, fresh, set, true, result.Error)) {
        fs::remove_all(staging, cleanUp);
        return result;
    }
    auto errors = check::CheckDataSetIn(staging);
    if (errors) {
        std::erase_if(*errors, [](const check::Finding& finding) {
            return finding.Level != check::Severity::Error;
        });
    }
    if (!errors || !errors->empty()) {
        fs::remove_all(staging, cleanUp);
        if (!errors) {
            result.Error = std::make_error_code(std::errc::io_error);
            return result;
        }
        result.Outcome = SaveOutcome::Refused;
        result.Errors = *errors;
        return result;
    }
    if (!SwapFolders(target, old, fresh, result.Error)) return result;
    result.Outcome = SaveOutcome::Saved;
    return result;
}

}  // namespace

SaveResult SaveSet(const SetFolder& folder, const EditedSet& set) {
    if (!set.Changed()) {
        SaveResult result;
        result.Outcome = SaveOutcome::Unchanged;
        return result;
    }
    return SaveFrom(folder.Path(), folder, set);
}

SaveResult SaveSetAs(const fs::path& from, const EditedSet& set, const SetFolder& to) {
    return SaveFrom(from, to, set);
}

}  // namespace geotest::editor
