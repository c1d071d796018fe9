#pragma once
// Where a formed path ("Answer\\Answer 3.txt") leads on this host, by the lookup rules of
// platform/HostFile.h, and the current folder.

#include <functional>
#include <string>
#include <string_view>

#include "platform/FileErrors.h"

namespace geotest {

// Where a formed path leads. HostPath is absolute, in UTF-8; components that exist are
// spelled as on disk, the rest as the path formed them. HostError is 0 when the path leads to
// something; otherwise it and ErrorKind tell why the lookup stopped.
struct ResolvedPath {
    std::string HostPath;
    FileErrorKind ErrorKind = FileErrorKind::Other;
    int HostError = 0;
};
ResolvedPath ResolveFormedPath(std::string_view formedPath);
// The same, from folder (a UTF-8 host path) in place of the current folder.
ResolvedPath ResolveFormedPathIn(const std::string& folder, std::string_view formedPath);

// A host path below folder (an absolute UTF-8 host path, as CurrentFolder gives it) as relative
// to it, with "/" between components (as a teacher reads it); any other path unchanged.
std::string RelativeToFolder(const std::string& hostPath, const std::string& folder);
// The current folder as an absolute UTF-8 host path ("." when it cannot be told): taken once, for
// many files resolved in it.
std::string CurrentFolder();

// Makes a folder (UTF-8 host path) the current one; on failure says why, in UTF-8.
bool EnterFolder(const std::string& hostPath, std::string& why);

// Runs work with folder as the current folder (the program's readers take formed paths from
// it), then makes the folder before current again, also when work throws. False, with why, when
// folder cannot be entered (work not run) or the one before cannot be entered again.
bool InFolder(const std::string& hostPath, const std::function<void()>& work, std::string& why);

// The running program's own file (UTF-8 host path); empty when the system does not say.
std::string ProgramFile();

}  // namespace geotest
