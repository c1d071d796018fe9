#include "platform/FolderSwap.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/DataSetLayout.h"
#include "platform/FileWrites.h"
#include "platform/HostText.h"

namespace geotest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournal = ".geotest-swap";
constexpr const char* kJournalHead = "geotest folder swap 1";

struct Journal {
    std::vector<std::string> Old, Fresh;
};

// The journal while it is written, renamed to SwapJournal once whole.
fs::path JournalBeingWritten(const fs::path& target) {
    return target / (std::string(kJournal) + ".new");
}

bool WriteJournal(const fs::path& target, const Journal& journal, std::error_code& ec) {
    std::string text = std::string(kJournalHead) + "\n";
    for (const std::string& name : journal.Old) text += "old " + name + "\n";
    for (const std::string& name : journal.Fresh) text += "new " + name + "\n";
    // Written beside, flushed, then renamed: the journal is whole or absent.
    const fs::path written = JournalBeingWritten(target);
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
    }
    FlushToDisk(written);
    fs::rename(written, SwapJournal(target), ec);
    if (ec) return false;
    FlushToDisk(target);
    return true;
}

// False for a journal of another head: one a later version wrote in a form this one cannot
// read, or a damaged one. The swap is then not finished here: FinishSwap fails with an I/O
// error (build says it could not finish the interrupted build) and nothing is moved on a guess.
bool ReadJournal(const fs::path& target, Journal& journal) {
    std::ifstream in(SwapJournal(target), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kJournalHead) return false;
    while (std::getline(in, line)) {
        if (line.starts_with("old ")) journal.Old.push_back(line.substr(4));
        if (line.starts_with("new ")) journal.Fresh.push_back(line.substr(4));
    }
    return true;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool Move(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    return !ec;
}

// The swap's moves from wherever an earlier, interrupted run of them stopped. The old folders
// all go before the first new one, so while every new folder is still staged, an entry in the
// target named like an old folder is the old folder.
bool CompleteMoves(const fs::path& target, const Journal& journal, std::error_code& ec) {
    bool allStaged = true;
    for (const std::string& name : journal.Fresh)
        allStaged = allStaged && Exists(SwapStaging(target) / FsPath(name));
    if (allStaged) {
        fs::create_directories(SwapAside(target), ec);
        if (ec) return false;
        for (const std::string& name : journal.Old) {
            if (Exists(target / FsPath(name)) &&
                !Move(target / FsPath(name), SwapAside(target) / FsPath(name), ec))
                return false;
        }
    }
    for (const std::string& name : journal.Fresh) {
        if (Exists(SwapStaging(target) / FsPath(name)) &&
            !Move(SwapStaging(target) / FsPath(name), target / FsPath(name), ec))
            return false;
    }
    FlushToDisk(target);
    return true;
}

void RemoveLeftovers(const fs::path& target) {
    std::error_code ignored;
    fs::remove_all(SwapStaging(target), ignored);
    fs::remove_all(SwapAside(target), ignored);
    fs::remove(JournalBeingWritten(target), ignored);
}

}  // namespace

fs::path SwapStaging(const fs::path& target) {
    return target / ".geotest-build";
}

bool StagingCanBeMade(const fs::path& target) {
    std::error_code ec;
    const fs::path probe = SwapStaging(target);
    return fs::create_directory(probe, ec) && fs::remove(probe, ec);
}

fs::path SwapAside(const fs::path& target) {
    return target / ".geotest-previous";
}

fs::path SwapJournal(const fs::path& target) {
    return target / kJournal;
}

bool SwapInterrupted(const fs::path& target) {
    return Exists(SwapJournal(target));
}

std::vector<std::string> SwapLeftovers(const fs::path& target) {
    std::vector<std::string> names;
    for (const fs::path& entry :
         {SwapStaging(target), SwapAside(target), JournalBeingWritten(target)})
        if (Exists(entry)) names.push_back(HostPathOf(entry.filename()));
    return names;
}

std::vector<std::string> DataSetFoldersIn(const fs::path& target, std::error_code& ec) {
    std::vector<std::string> found;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = HostPathOf(it->path().filename());
        if (IsDataSetFolder(name)) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool SwapFolders(const fs::path& target, const std::vector<std::string>& old,
                 const std::vector<std::string>& fresh, std::error_code& ec) {
    const Journal journal{old, fresh};
    if (!WriteJournal(target, journal, ec)) return false;
    if (CompleteMoves(target, journal, ec)) {
        fs::remove(SwapJournal(target), ec);
        FlushToDisk(target);
        RemoveLeftovers(target);
        return true;
    }
    // A move failed (not a kill): undo in reverse order, then forget the swap.
    const std::error_code failure = ec;
    std::error_code undo;
    for (const std::string& name : fresh) {
        if (!Exists(SwapStaging(target) / FsPath(name)) && Exists(target / FsPath(name)))
            fs::rename(target / FsPath(name), SwapStaging(target) / FsPath(name), undo);
    }
    for (const std::string& name : old) {
        if (Exists(SwapAside(target) / FsPath(name)))
            fs::rename(SwapAside(target) / FsPath(name), target / FsPath(name), undo);
    }
    if (!undo) {
        fs::remove(SwapJournal(target), undo);
        RemoveLeftovers(target);
    }
    ec = failure;
    return false;
}

bool FinishSwap(const fs::path& target, bool& swapped, std::error_code& ec) {
    swapped = false;
    if (SwapInterrupted(target)) {
        Journal journal;
        if (!ReadJournal(target, journal)) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
        if (!CompleteMoves(target, journal, ec)) return false;
        fs::remove(SwapJournal(target), ec);
        if (ec) return false;
        FlushToDisk(target);
        swapped = true;
    }
    RemoveLeftovers(target);
    return true;
}

}  // namespace geotest
