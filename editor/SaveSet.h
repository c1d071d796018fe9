#pragma once
// The data set's folder as the editor holds it, and saving the edited test into it as build
// replaces a set. The folder's lock is held for as long as the set is open (one writer: a build,
// a --fix-encoding or another editor meanwhile is told the set is busy); a save copies the set's
// folders beside it with the changed files written in, checks the copy, then swaps it in whole
// (FolderSwap: the old set or the new one at every moment, whatever stops the save). Files the
// teacher did not change are copied byte for byte; a teacher's other files in the set's folders
// are kept.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "check/Check.h"
#include "editor/EditedSet.h"
#include "platform/FolderLock.h"

namespace geotest::editor {

enum class FolderAccess {
    Writable,
    Busy,      // another writer holds it: opened read-only
    ReadOnly,  // a read-only medium, no rights, or no folder: opened read-only
};

class SetFolder {
  public:
    // Takes the folder for editing: its lock held from now on, and a save or build stopped
    // midway there completed first (the new set if its swap had begun, else the old one, nothing
    // left beside), so the set opens whole. Without the lock, or where nothing can be written,
    // the folder is taken read-only.
    static SetFolder Take(const std::filesystem::path& folder);

    FolderAccess Access() const { return access_; }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::optional<FolderLock> lock_;
    FolderAccess access_ = FolderAccess::ReadOnly;
};

enum class SaveOutcome {
    Saved,
    Unchanged,  // nothing to write: nothing touched
    ReadOnly,   // the folder was taken read-only: nothing touched
    Refused,    // the set as it would be has errors (Errors says which); nothing changed
    // A text holds a character Windows-1251 has no byte for (UnwritableCharacters names each):
    // nothing touched, never a "?" written in its place.
    Unwritable,
    Failed,  // a step failed (Error says why); the old set is whole
};

struct SaveResult {
    SaveOutcome Outcome = SaveOutcome::Failed;
    std::error_code Error;
    std::vector<check::Finding> Errors;
};

// Saves set's changes into the data set in the folder.
SaveResult SaveSet(const SetFolder& folder, const EditedSet& set);

// The set as a save would make it, kept in a scratch folder while it is edited, for check and the
// pupil's view to read: made at the first need (the set's files linked where the system allows,
// else copied: nothing is ever written through them), then brought up to date file by file, so
// that a keystroke rewrites one file, not the set. The data set itself is only read; the scratch
// folder goes with the object.
class EditedCopy {
  public:
    EditedCopy() = default;
    EditedCopy(const EditedCopy&) = delete;
    EditedCopy& operator=(const EditedCopy&) = delete;
    ~EditedCopy();

    // The copy's folder: target's set with set's changes; nothing, with ec set, when it cannot
    // be made.
    std::optional<std::filesystem::path> Update(const std::filesystem::path& target,
                                                const EditedSet& set, std::error_code& ec);
    // Drops the copy: the set on disk has changed (saved, or another folder opened).
    void Reset();

  private:
    std::filesystem::path scratch_, target_;
    // Held while the scratch folder is in use: another editor removes only folders no one holds.
    std::optional<FolderLock> scratchLock_;
    std::map<std::string, std::string> written_;  // formed path: the bytes in the copy
};

// The folder holding the set as a save would make it: target itself while nothing is changed
// (no copy to make), else copy brought up to date; nothing, with ec set, when it cannot be made.
std::optional<std::filesystem::path> EditedFolder(EditedCopy& copy,
                                                  const std::filesystem::path& target,
                                                  const EditedSet& set, std::error_code& ec);

// What check finds in the set as a save would make it, in EditedFolder.
std::vector<check::Finding> CheckEdited(EditedCopy& copy, const std::filesystem::path& target,
                                        const EditedSet& set, std::error_code& ec);

// The data set in folder target as EditedSet::Open reads it, and what check finds in it (as
// CheckEdited finds it in a set not changed), from one reading of its files; ec set when the
// folder cannot be entered.
EditedSet OpenChecked(const std::filesystem::path& target, std::vector<check::Finding>& findings,
                      std::error_code& ec);

// Saves the whole set as edited (the data set in from with set's changes, every file of its
// folders) into the folder to holds, in place of any set there, as SaveSet saves: checked
// first, swapped in whole, changed or not. For «Сохранить в другую папку…» from a set that
// cannot be saved where it is.
SaveResult SaveSetAs(const std::filesystem::path& from, const EditedSet& set, const SetFolder& to);

// What check finds in the set as a save would make it, everything as check words it, from a
// scratch copy made for it and removed after (EditedCopy); the data set itself is only read.
// Empty, with ec set, when the copy cannot be made.
std::vector<check::Finding> CheckEdited(const std::filesystem::path& target, const EditedSet& set,
                                        std::error_code& ec);

}  // namespace geotest::editor
