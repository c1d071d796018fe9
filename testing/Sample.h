#pragma once
// The bundled sample data set, and a copy of it in a test's folder for the test to break.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "testing/SourceFolder.h"
#include "testing/TempDir.h"

namespace geotest::testing {

inline const std::filesystem::path kSample = std::string(SourceFolder()) + "/sample";

inline void CopySample(const TempDir& dir) {
    for (const std::string_view name : DataSetFolderNames) {
        const std::string folder(name);
        std::filesystem::copy(kSample / folder, dir.Path() / folder,
                              std::filesystem::copy_options::recursive);
    }
}

}  // namespace geotest::testing
