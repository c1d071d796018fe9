#include "editor/SaveSet.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

constexpr std::string_view kScratchPrefix = "geotest-editor-check-";

// Whether folder, in the temporary folder, looks like an editor's scratch folder by itself: its
// name, a folder (no link) and nothing in it but the copy "set". Each on its own: what is
// removed in a folder all programs share must pass every one.
bool LooksLikeScratch(const fs::directory_entry& entry) {
    std::error_code ec;
    if (HostPathOf(entry.path().filename()).rfind(kScratchPrefix, 0) != 0) return false;
    if (entry.is_symlink(ec) || ec) return false;
    if (!entry.is_directory(ec) || ec) return false;
    for (auto it = fs::directory_iterator(entry.path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename() != "set") return false;
    }
    return !ec;
}

// Removes the scratch folders of editors that ended without removing theirs (killed, the power
// gone): no one holds their lock. A folder made a moment ago may not be locked yet, so only those
// older than a minute go.
void RemoveAbandonedScratch(const fs::path& temp) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> abandoned;
    for (auto it = fs::directory_iterator(temp, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!LooksLikeScratch(*it)) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (timeError) continue;
        if (now - written < std::chrono::minutes(1)) continue;
        bool busy = false;
        if (!FolderLock::TryHold(it->path(), busy)) continue;  // held: its editor runs
        abandoned.push_back(it->path());                       // the lock released here
    }
    for (const fs::path& folder : abandoned) fs::remove_all(folder, ec);
}

// A new empty folder of this call's own in the temporary folder, locked while it is used.
std::optional<fs::path> ScratchFolder(std::optional<FolderLock>& lock, std::error_code& ec) {
    const fs::path temp = fs::temp_directory_path(ec);
    if (!ec) RemoveAbandonedScratch(temp);
    std::random_device random;
    for (int tries = 0; !ec && tries < 100; ++tries) {
        const fs::path folder =
            temp / FsPath(std::string(kScratchPrefix) + std::to_string(random()));
        if (!fs::create_directory(folder, ec)) continue;
        bool busy = false;
        // Without a lock (a file system that has none) it is only at risk of another editor's
        // clean-up after a minute.
        lock = FolderLock::TryHold(folder, busy);
        return folder;
    }
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

enum class Copy {
    ToReplace,  // copied and flushed to disk: it is to replace a set
    ToRead,     // for reading only: files linked where the system allows, else copied
};

// The set's folders in from (old) copied into staging and the changed files written in.
bool WriteStaging(const fs::path& from, const fs::path& staging,
                  const std::vector<std::string>& old, std::vector<std::string>& fresh,
                  const EditedSet& set, Copy copy, std::error_code& ec) {
    const bool flush = copy == Copy::ToReplace;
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
            // A link costs nothing however large the photos; another file system or a system
            // without links gets a copy.
            bool linked = false;
            if (copy == Copy::ToRead) {
                std::error_code linkError;
                fs::copy(source, to,
                         fs::copy_options::recursive | fs::copy_options::create_hard_links,
                         linkError);
                linked = !linkError;
                if (!linked) fs::remove_all(to, linkError);
            }
            if (!linked) fs::copy(source, to, fs::copy_options::recursive, ec);
        } else {
            fs::create_directory(to, ec);
        }
        if (ec) return false;
    }
    for (const auto& [formed, bytes] : set.FilesToWrite()) {
        const fs::path file = PlaceIn(staging, formed);
        // Removed, then written anew: never written through, since it may be a link to the
        // teacher's file.
        fs::remove(file, ec);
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

EditedCopy::~EditedCopy() {
    Reset();
}

void EditedCopy::Reset() {
    std::error_code cleanUp;
    scratchLock_.reset();  // first: on Windows the lock is a file in the folder
    if (!scratch_.empty()) fs::remove_all(scratch_, cleanUp);
    scratch_.clear();
    target_.clear();
    written_.clear();
}

std::optional<fs::path> EditedCopy::Update(const fs::path& target, const EditedSet& set,
                                           std::error_code& ec) {
    std::map<std::string, std::string> want;
    for (auto& [formed, bytes] : set.FilesToWrite()) want.emplace(formed, std::move(bytes));
    if (scratch_.empty() || target_ != target) {
        Reset();
        std::vector<std::string> old = DataSetFoldersIn(target, ec), fresh;
        if (ec) return std::nullopt;
        const std::optional<fs::path> scratch = ScratchFolder(scratchLock_, ec);
        if (!scratch) return std::nullopt;
        scratch_ = *scratch;
        target_ = target;
        if (!WriteStaging(target, scratch_ / "set", old, fresh, set, Copy::ToRead, ec)) {
            Reset();
            return std::nullopt;
        }
        written_ = std::move(want);
        return scratch_ / "set";
    }
    const fs::path copy = scratch_ / "set";
    // Each file as it should be now, removed first: a file of the copy may be a link to the
    // teacher's.
    for (auto it = written_.begin(); it != written_.end();) {
        if (want.count(it->first) != 0) {
            ++it;
            continue;
        }
        // An edit taken back: the set's own file again, if it has one.
        const fs::path file = PlaceIn(copy, it->first);
        fs::remove(file, ec);
        const ResolvedPath own = ResolveFormedPathIn(HostPathOf(target), it->first);
        if (!ec && own.HostError == 0) {
            std::error_code linkError;
            fs::create_hard_link(FsPath(own.HostPath), file, linkError);
            if (linkError) fs::copy_file(FsPath(own.HostPath), file, ec);
        }
        if (ec) {
            Reset();
            return std::nullopt;
        }
        it = written_.erase(it);
    }
    for (auto& [formed, bytes] : want) {
        const auto there = written_.find(formed);
        if (there != written_.end() && there->second == bytes) continue;
        const fs::path file = PlaceIn(copy, formed);
        fs::remove(file, ec);
        if (ec || !cli::WriteWholeFile(file, bytes, ec)) {
            Reset();
            return std::nullopt;
        }
        written_[formed] = std::move(bytes);
    }
    return copy;
}

std::optional<fs::path> EditedFolder(EditedCopy& copy, const fs::path& target, const EditedSet& set,
                                     std::error_code& ec) {
    if (!set.Changed()) return target;
    return copy.Update(target, set, ec);
}

std::vector<check::Finding> CheckEdited(EditedCopy& copy, const fs::path& target,
                                        const EditedSet& set, std::error_code& ec) {
    const std::optional<fs::path> folder = EditedFolder(copy, target, set, ec);
    if (!folder) return {};
    const std::optional<std::vector<check::Finding>> findings = check::CheckDataSetIn(*folder);
    if (!findings) ec = std::make_error_code(std::errc::io_error);
    return findings ? *findings : std::vector<check::Finding>{};
}

EditedSet OpenChecked(const fs::path& target, std::vector<check::Finding>& findings,
                      std::error_code& ec) {
    check::SetReading reading;
    std::optional<std::vector<check::Finding>> found = check::CheckDataSetIn(target, &reading);
    if (!found) ec = std::make_error_code(std::errc::io_error);
    findings = found ? std::move(*found) : std::vector<check::Finding>{};
    return EditedSet::Open(std::move(reading));
}

std::vector<check::Finding> CheckEdited(const fs::path& target, const EditedSet& set,
                                        std::error_code& ec) {
    EditedCopy copy;
    return CheckEdited(copy, target, set, ec);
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
    // A save stopped midway is completed first; then whether a save could write here.
    std::error_code ec;
    bool swapped = false;
    if (FinishSwap(folder, swapped, ec) && FolderWritable(folder)) {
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
    if (!WriteStaging(from, staging, copied, fresh, set, Copy::ToReplace, result.Error)) {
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
