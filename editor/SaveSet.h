#pragma once
// Saving the edited test into its data set as build replaces one: under the folder's lock (one
// writer: a build, a --fix-encoding or another editor meanwhile waits or is told), the set's
// folders copied beside it with the changed files written in, checked, then swapped in whole
// (FolderSwap: the old set or the new one at every moment, whatever stops the save). Files the
// teacher did not change are copied byte for byte; a teacher's other files in the set's folders
// are kept.

#include <filesystem>
#include <system_error>
#include <vector>

#include "check/Check.h"
#include "editor/EditedSet.h"

namespace geotest::editor {

enum class SaveOutcome {
    Saved,
    Unchanged,  // nothing to write: nothing touched
    Busy,       // another writer holds the folder
    Refused,    // the set as it would be has errors (Errors says which); nothing changed
    Failed,     // a step failed (Error says why); the old set is whole
};

struct SaveResult {
    SaveOutcome Outcome = SaveOutcome::Failed;
    std::error_code Error;
    std::vector<check::Finding> Errors;
};

// Saves set's changes into the data set in target.
SaveResult SaveSet(const std::filesystem::path& target, const EditedSet& set);

// What check finds in the set as a save would make it, everything as check words it but for a
// build's leftovers, which opening the folder clears (FinishInterruptedSave). The set is copied
// into a scratch folder for it and the scratch removed after; the data set itself is only read.
// Empty, with ec set, when the copy cannot be made.
std::vector<check::Finding> CheckEdited(const std::filesystem::path& target, const EditedSet& set,
                                        std::error_code& ec);

// Completes a save (or a build) into target that was stopped midway, so the set opens whole: the
// new one if its swap had begun, else the old one, with nothing left beside. False with ec set
// when another writer holds the folder (std::errc::device_or_resource_busy) or a step fails.
bool FinishInterruptedSave(const std::filesystem::path& target, std::error_code& ec);

}  // namespace geotest::editor
