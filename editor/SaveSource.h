#pragma once
// «Сохранить как текст…»: the edited test as the one-file source and the pictures folder beside
// it, which geotest-cli build turns back into the same set, so a teacher can keep or share the
// test as text.

#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditedSet.h"
#include "editor/SourceText.h"

namespace geotest::editor {

// The source's name in the folder it is saved into; its pictures go into "pictures" beside it.
inline constexpr const char* SourceFileName = "тест.txt";

enum class SourceOutcome {
    Saved,
    Problems,  // the source would not give the set back as it is (problems says where); nothing
               // written
    Taken,     // the folder already holds the source's name or "pictures": nothing written
    Failed,    // a file could not be written (why); nothing of it is left
};

// Saves set (the data set in the current folder as edited) into folder. A picture chosen is
// written as chosen; one of the set's is copied as it is, or, larger than the pupil's picture
// area, as the part of it the pupil sees (build would shrink it whole). why is UTF-8.
SourceOutcome SaveSourceTo(const std::filesystem::path& folder, const EditedSet& set,
                           std::vector<SourceProblem>& problems, std::string& why);

}  // namespace geotest::editor
