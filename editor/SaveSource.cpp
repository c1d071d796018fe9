/*
 * Gathers the source text and all the pictures in memory first, so that a problem with one of them
 * ends the call before the target folder is touched, and only then writes them out. SaveSourceTo
 * calls PictureBytes once for each question and takes back what it has written when a write fails.
 * Pictures that were not chosen anew are read by their formed paths, so the set's folder must be
 * the current one.
 */
#include "editor/SaveSource.h"

#include <system_error>

#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;

// Question n's picture file as the source's pictures folder takes it: the file as it is when
// the pupil sees it whole, else the top-left part the pupil sees (build would shrink the whole
// picture into another one). False, with why, when the pupil's program cannot load it.
bool PictureBytes(const EditedSet& set, int n, std::string& bytes, std::string& why) {
    const EditedQuestion& question = set.Question(n);
    // The file made when the picture was chosen is used as it stands; the set's own picture on
    // disk is not read, so it may be missing or broken.
    if (question.ImportedPicture != nullptr) {
        bytes = question.ImportedFile;
        return true;
    }
    TBitmapInfo info;
    TBitmap shown;
    try {
        shown = LoadBitmapFile(PicturePath(n), PictureAreaWidth, PictureAreaHeight, &info);
    } catch (const Failure& failure) {
        why = Cp1251ToUtf8(failure.what());
        return false;
    }
    // info gives the size of the file itself, shown only the part that was loaded: a file of
    // 400×300 goes out as its top-left 320×240.
    if (info.Width > PictureAreaWidth || info.Height > PictureAreaHeight) {
        bytes = DataSetBitmap(shown);
        return true;
    }
    const std::optional<std::string> read =
        cli::ReadWholeFile(FsPath(ResolveFormedPath(PicturePath(n)).HostPath));
    if (!read) {
        why = "файл не читается";
        return false;
    }
    bytes = *read;
    return true;
}

}  // namespace

SourceOutcome SaveSourceTo(const fs::path& folder, const EditedSet& set,
                           std::vector<SourceProblem>& problems, std::string& why) {
    const std::string source = SourceTextOf(set, problems);
    std::vector<std::string> pictures(QuestionCount);
    // The loop goes on past a picture that fails, so problems names every such question at once.
    for (int n = 1; n <= QuestionCount; ++n) {
        std::string reason;
        if (!PictureBytes(set, n, pictures[static_cast<std::size_t>(n - 1)], reason))
            problems.push_back({n, "рисунок не прочитан: " + reason});
    }
    if (!problems.empty()) return SourceOutcome::Problems;

    const fs::path text = folder / FsPath(SourceFileName), pictureFolder = folder / "pictures";
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone also counts as a taken
    // name.
    if (fs::exists(fs::symlink_status(text, ec)) ||
        fs::exists(fs::symlink_status(pictureFolder, ec))) {
        why = "в папке уже есть «" + std::string(SourceFileName) + "» или «pictures»";
        return SourceOutcome::Taken;
    }
    // create_directory returns false with ec clear when the folder already exists, as when it
    // appeared after the check above; file_exists then gives why its words.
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
    // The pictures folder was made by this call, so all of it can go; the text file is removed
    // only if writing it was begun.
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
