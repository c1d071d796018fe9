#include "editor/SaveSource.h"

#include <algorithm>
#include <system_error>

#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;

// The top-left part of picture the pupil's picture area shows.
TBitmap ShownPart(const TBitmap& picture) {
    TBitmap part;
    part.Width = std::min(picture.Width, PictureAreaWidth);
    part.Height = std::min(picture.Height, PictureAreaHeight);
    part.Pixels.reserve(static_cast<std::size_t>(part.Width) *
                        static_cast<std::size_t>(part.Height));
    for (int y = 0; y < part.Height; ++y) {
        const auto row = picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width;
        part.Pixels.insert(part.Pixels.end(), row, row + part.Width);
    }
    return part;
}

// Question n's picture file as the source's pictures folder takes it; false, with why, when the
// set's picture cannot be read.
bool PictureBytes(const EditedSet& set, int n, std::string& bytes, std::string& why) {
    const EditedQuestion& question = set.Question(n);
    if (question.ImportedPicture.Width > 0) {
        bytes = DataSetBitmap(question.ImportedPicture);
        return true;
    }
    const fs::path file = FsPath(ResolveFormedPath(PicturePath(n)).HostPath);
    TBitmap picture;
    const std::optional<std::string> read = cli::ReadWholeFile(file);
    if (!read || !ReadPictureFile(file, picture, why)) {
        if (why.empty()) why = "файл не читается";
        return false;
    }
    const bool fits = picture.Width <= PictureAreaWidth && picture.Height <= PictureAreaHeight;
    bytes = fits ? *read : DataSetBitmap(ShownPart(picture));
    return true;
}

}  // namespace

SourceOutcome SaveSourceTo(const fs::path& folder, const EditedSet& set,
                           std::vector<SourceProblem>& problems, std::string& why) {
    const std::string source = SourceTextOf(set, problems);
    std::vector<std::string> pictures(QuestionCount);
    for (int n = 1; n <= QuestionCount; ++n) {
        std::string reason;
        if (!PictureBytes(set, n, pictures[static_cast<std::size_t>(n - 1)], reason))
            problems.push_back({n, "рисунок не прочитан: " + reason});
    }
    if (!problems.empty()) return SourceOutcome::Problems;

    const fs::path text = folder / FsPath(SourceFileName), pictureFolder = folder / "pictures";
    std::error_code ec;
    if (fs::exists(fs::symlink_status(text, ec)) ||
        fs::exists(fs::symlink_status(pictureFolder, ec))) {
        why = "в папке уже есть «" + std::string(SourceFileName) + "» или «pictures»";
        return SourceOutcome::Taken;
    }
    if (!fs::create_directory(pictureFolder, ec)) {
        why = cli::FailureText(ec ? ec : std::make_error_code(std::errc::file_exists));
        return SourceOutcome::Failed;
    }
    bool written = true, textTried = false;
    for (int n = 1; written && n <= QuestionCount; ++n)
        written = cli::WriteFlushed(pictureFolder / (std::to_string(n) + ".bmp"),
                                    pictures[static_cast<std::size_t>(n - 1)], ec);
    if (written) {
        textTried = true;
        written = cli::WriteFlushed(text, source, ec);
    }
    if (!written) {
        why = cli::FailureText(ec);
        std::error_code cleanUp;
        fs::remove_all(pictureFolder, cleanUp);
        if (textTried) fs::remove(text, cleanUp);
        return SourceOutcome::Failed;
    }
    return SourceOutcome::Saved;
}

}  // namespace geotest::editor
