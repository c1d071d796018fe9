#pragma once
// The host's own texts in the messages tests provoke (Windows-1251), so the same cases run on
// every host: POSIX names both a missing file and a missing folder ENOENT; Windows tells them
// apart.

#include <string>

#include "platform/HostText.h"

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace geotest::testing {

#ifdef _WIN32
inline std::string NoSuchFileText() {
    return HostErrorText(ERROR_FILE_NOT_FOUND);
}
inline std::string NoSuchFolderText() {
    return HostErrorText(ERROR_PATH_NOT_FOUND);
}
inline std::string DeniedText() {
    return HostErrorText(ERROR_ACCESS_DENIED);
}
#else
inline std::string NoSuchFileText() {
    return HostErrorText(ENOENT);
}
inline std::string NoSuchFolderText() {
    return HostErrorText(ENOENT);
}
inline std::string DeniedText() {
    return HostErrorText(EACCES);
}
#endif

}  // namespace geotest::testing
