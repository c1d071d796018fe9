// geotest-cli build: a whole data set from one UTF-8 source file and a folder of pictures.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/HostFile.h"
#include "platform/PictureFiles.h"
#include "tools/Cli.h"
#include "tools/SourceFile.h"
#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

namespace fs = std::filesystem;

// A data file's path in the data set: "Question/Question 3.txt" for QuestionTextPath(3).
fs::path InDataSet(const fs::path& root, const std::string& formed) {
    std::string relative = formed;
    for (char& c : relative) c = c == '\\' ? '/' : c;
    return root / FsPath(relative);
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The data set's folders in a folder, whatever their letter case (the program finds them so).
std::vector<fs::path> DataSetFolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = HostPathOf(it->path().filename());
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (name == "question" || name == "pic" || name == "answer") found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Moves the old data set's folders aside into previous and the new ones from built into place;
// on a failure puts everything back as it was.
bool SwapIn(const fs::path& target, const fs::path& built, const fs::path& previous,
            std::error_code& ec) {
    std::vector<std::pair<fs::path, fs::path>> done;  // (from, to), to undo
    const auto move = [&](const fs::path& from, const fs::path& to) {
        fs::rename(from, to, ec);
        if (!ec) done.emplace_back(from, to);
        return !ec;
    };
    bool ok = true;
    for (const fs::path& old : DataSetFolders(target)) {
        ok = ok && move(old, previous / old.filename());
    }
    for (const char* name : {"Question", "Pic", "Answer"}) {
        ok = ok && move(built / name, target / name);
    }
    if (!ok) {
        std::error_code ignored;
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            fs::rename(it->second, it->first, ignored);
    }
    return ok;
}

void SayError(const std::string& source, int line, const std::string& what) {
    std::cout << "ошибка: " << source;
    if (line > 0) std::cout << ", строка " << line;
    std::cout << ": " << what << '\n';
}

}  // namespace

int BuildCommand(const Args& args) {
    bool force = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return 0;
        }
        if (arg == "--force") {
            force = true;
        } else if (arg.starts_with("-") || paths.size() == 2) {
            std::cerr << "geotest-cli build: unexpected \"" << arg << "\"\n\n" << Usage();
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::cerr << "geotest-cli build: give the source file and the data set's folder\n\n"
                  << Usage();
        return 2;
    }
    const fs::path source = FsPath(paths[0]);
    const fs::path target = FsPath(paths[1]);
    const std::string sourceName = paths[0];

    std::error_code ec;
    const std::vector<fs::path> existing = DataSetFolders(target);
    if (!existing.empty() && !force) {
        std::cout << "ошибка: в папке " << paths[1] << " уже есть набор ("
                  << HostPathOf(existing.front().filename())
                  << "): ничего не записано (добавьте --force, чтобы заменить его)\n";
        return 1;
    }
    const auto bytes = ReadWholeFile(source);
    if (!bytes) {
        SayError(sourceName, 0, "файл не читается или его нет");
        return 1;
    }
    std::vector<SourceQuestion> questions;
    std::vector<SourceError> errors = ParseSource(*bytes, questions);

    // Every picture decoded before anything is written.
    std::vector<TBitmap> pictures(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const SourceQuestion& q = questions[i];
        if (q.Picture.empty()) continue;
        const fs::path file = source.parent_path() / FsPath(q.Picture);
        const auto picture = ReadWholeFile(file);
        std::string why;
        TBitmap decoded;
        if (!picture) {
            errors.push_back(
                {q.PictureLine, "рисунок «" + q.Picture + "» не найден или не читается"});
        } else if (!DecodePicture(*picture, PictureBackground, decoded, why)) {
            errors.push_back({q.PictureLine, "рисунок «" + q.Picture +
                                                 "» не удалось прочитать как PNG, JPEG, GIF или "
                                                 "BMP (" +
                                                 why + ")"});
        } else {
            pictures[i] =
                FitPicture(decoded, PictureAreaWidth, PictureAreaHeight, PictureBackground);
        }
    }
    if (!errors.empty()) {
        std::stable_sort(
            errors.begin(), errors.end(), [](const SourceError& a, const SourceError& b) {
                return (a.Line == 0 ? INT_MAX : a.Line) < (b.Line == 0 ? INT_MAX : b.Line);
            });
        for (const SourceError& e : errors) SayError(sourceName, e.Line, e.What);
        std::cout << "Тест не собран: исправьте ошибки в " << sourceName << " (в папке " << paths[1]
                  << " ничего не изменено).\n";
        return 1;
    }

    // Written into a folder inside the target and moved into place at the end: a failure
    // leaves the target's data set as it was. Nothing else in the target is touched.
    fs::create_directories(target, ec);
    const fs::path temporary = target / ".geotest-build";
    const fs::path previous = target / ".geotest-previous";
    fs::remove_all(temporary, ec);
    fs::remove_all(previous, ec);
    bool written = fs::create_directories(temporary / "Question", ec) &&
                   fs::create_directories(temporary / "Pic", ec) &&
                   fs::create_directories(temporary / "Answer", ec) &&
                   fs::create_directories(previous, ec);
    for (int n = 1; written && n <= QuestionCount; ++n) {
        const SourceQuestion& q = questions[static_cast<std::size_t>(n - 1)];
        const TBitmap& picture = pictures[static_cast<std::size_t>(n - 1)];
        BitmapPlan plan;
        plan.Width = picture.Width;
        plan.Height = picture.Height;
        plan.BitsPerPixel = 24;
        plan.Values = picture.Pixels;
        written = WriteWholeFile(InDataSet(temporary, QuestionTextPath(n)), Lines(q.Text)) &&
                  WriteWholeFile(InDataSet(temporary, PicturePath(n)), EncodeBitmap(plan)) &&
                  WriteWholeFile(InDataSet(temporary, AnswerKeyPath(n)), Lines(q.Letters));
    }
    if (written) written = SwapIn(target, temporary, previous, ec);
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    if (written) fs::remove_all(previous, ignored);
    if (!written) {
        std::cout << "ошибка: не удалось записать тест в " << paths[1]
                  << (ec ? ": " + Cp1251ToUtf8(HostTextToCp1251(ec.message())) : std::string())
                  << " (прежний набор не тронут)\n";
        return 1;
    }
    std::cout << "Тест собран в " << paths[1] << ". Проверка:\n";
    return CheckCommand({paths[1]});
}

}  // namespace geotest::cli
