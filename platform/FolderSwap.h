#pragma once
// Replacing some folders of a target folder with new ones so that a process killed at any step
// (a power cut, a closed terminal) leaves the old folders or the new ones whole, never neither,
// and the next caller puts it right.
//
// The new folders are written into SwapStaging(target) first. The swap then records in the target
// what it is about to move (a journal, flushed to disk before the first move), moves the old
// folders into a hidden folder beside, moves the new ones in, removes the journal, then removes
// the hidden folders. FinishSwap completes a swap whose journal it finds (the new folders are
// whole in the staging folder before a journal is written, so a swap is always completed forward)
// and, with no journal, removes what a write or a swap left behind. Other entries of the target
// are never touched. One caller at a time: hold the target's FolderLock.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace geotest {

// Where the new folders are written before the swap.
std::filesystem::path SwapStaging(const std::filesystem::path& target);

// Whether the staging folder can be made in target, found by making it and removing it again
// (FolderWritable asks the kernel instead where it can).
bool StagingCanBeMade(const std::filesystem::path& target);

// The hidden folder the old folders are moved into, removed once the new ones are in.
std::filesystem::path SwapAside(const std::filesystem::path& target);

// The journal: what a swap is about to move, present from before its first move until its last.
std::filesystem::path SwapJournal(const std::filesystem::path& target);

// True when a swap into target was interrupted and FinishSwap has not yet completed it.
bool SwapInterrupted(const std::filesystem::path& target);

// What an interrupted write or swap left in target besides a journal (the staging folder, the
// old folders' hidden folder, a journal being written): their names, in that order; FinishSwap
// removes them. Empty when there is none.
std::vector<std::string> SwapLeftovers(const std::filesystem::path& target);

// The entries of target named as the data set's folders, in any letter case as the program finds
// them, spelled as on disk and sorted: what a swap of a set moves aside. A file so named is
// listed too: a swap would replace it.
std::vector<std::string> DataSetFoldersIn(const std::filesystem::path& target, std::error_code& ec);

// Moves the old folders (names of entries in target) aside and the staging folder's fresh ones
// (names) into target. On a failure puts back what it can and returns false with ec set.
bool SwapFolders(const std::filesystem::path& target, const std::vector<std::string>& old,
                 const std::vector<std::string>& fresh, std::error_code& ec);

// Completes an interrupted swap, or clears a write's leftovers; false with ec set when a step
// fails. swapped says whether a journal was found and the swap completed.
bool FinishSwap(const std::filesystem::path& target, bool& swapped, std::error_code& ec);

}  // namespace geotest
