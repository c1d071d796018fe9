// Suite: formed paths on the host and the messages of failed opens, on every host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "testing/HostFileProbes.h"
#include "testing/HostTexts.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;
using testing::ReadAll;
using testing::TempDir;

// Checks how formed paths find files and what a failed open reports, using only expectations that
// hold on every host, apart from one Windows block. A path goes through OpenFormed or
// ResolveFormedPath, which match names without case below the current folder. On failure the
// FileError carries the kind, the host's code and the path from which the message functions build
// their texts. The last tests cover the program's own path and running work in another folder.
TEST(OpenFormed, FindsFilesInAnotherLetterCase) {
    TempDir dir;
    dir.Write("answer/ANSWER 3.TXT", "folded");
    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenFormed("Answer\\Answer 3.txt", error)) << error.HostPath;
    EXPECT_EQ(ReadAll(file), "folded");
}

TEST(ResolveFormedPath, CyrillicNamesMatchWithoutCase) {
    TempDir dir;
    // The case differs in both parts: the folder is in capitals on disk and asked for in small
    // letters, and the file has a capital Ё followed by small letters where the request has the
    // reverse.
    dir.Write("ВОПРОСЫ/Ёлка.txt", "cyrillic");
    ReadOnlyFile file;
    FileError error;
    // "вопросы\ёЛКА.TXT" in Windows-1251
    ASSERT_TRUE(file.OpenFormed("\xE2\xEE\xEF\xF0\xEE\xF1\xFB\\\xB8\xCB\xCA\xC0.TXT", error))
        << error.HostPath;
    EXPECT_EQ(ReadAll(file), "cyrillic");
}

struct OpenCase {
    const char* name;
    void (*make)(const TempDir&);
    const char* formed;
    FileErrorKind kind;
    const char* message;
};

// Each case gives its own setup, formed path and expected kind with message. The setup has to run
// before the open, as it creates what the open then meets.
class OpenFailure : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailure, MapsToTheRuntimeMessage) {
    TempDir dir;
    GetParam().make(dir);
    ReadOnlyFile file;
    FileError error;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.OpenFormed(GetParam().formed, error));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(error.Kind, GetParam().kind);
    EXPECT_EQ(InOutErrorMessage(error), GetParam().message);
    // On POSIX a folder can be opened for reading like a file, so a refusal that comes after the
    // system's open must still leave the object closed.
    EXPECT_FALSE(file.IsOpen());
}

// A missing file in an existing folder is "File not found", while a missing folder, or a file
// standing in its place, is "Invalid filename". In the last case the name is found only by
// ignoring case, and being a folder it is still refused.
INSTANTIATE_TEST_SUITE_P(
    Situations, OpenFailure,
    ::testing::Values(
        OpenCase{"missing_file", [](const TempDir& d) { d.MakeDir("Answer"); },
                 "Answer\\Answer 3.txt", FileErrorKind::NotFound, "File not found"},
        OpenCase{"missing_folder", [](const TempDir&) {}, "Answer\\Answer 3.txt",
                 FileErrorKind::PathNotFound, "Invalid filename"},
        OpenCase{"file_where_folder_should_be", [](const TempDir& d) { d.Write("Answer", "x"); },
                 "Answer\\Answer 3.txt", FileErrorKind::PathNotFound, "Invalid filename"},
        OpenCase{"folder_named_like_the_key",
                 [](const TempDir& d) { d.MakeDir("Answer/Answer 3.txt"); }, "Answer\\Answer 3.txt",
                 FileErrorKind::AccessDenied, "File access denied"},
        OpenCase{"folder_named_like_the_key_other_case",
                 [](const TempDir& d) { d.MakeDir("answer/answer 3.TXT"); }, "Answer\\Answer 3.txt",
                 FileErrorKind::AccessDenied, "File access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InOutErrorMessage, OtherCodesGiveTheirNumber) {
    // A code of kind Other has no wording of its own, so its number is shown. ReadErrorMessage
    // takes the bare number without a FileError.
    EXPECT_EQ(InOutErrorMessage(FileError{FileErrorKind::Other, 32, "x"}), "I/O error 32");
    EXPECT_EQ(ReadErrorMessage(23), "I/O error 23");
}

TEST(CannotOpenMessage, NamesTheAbsolutePathAndTheHostsText) {
    TempDir dir;
    dir.MakeDir("Question");
    ReadOnlyFile file;
    FileError error;
    ASSERT_FALSE(file.OpenFormed("Question\\Question 1.txt", error));
    // The request was relative and used backslashes, yet the message names the whole host path, so
    // a failed open has to fill in HostPath as well as the code.
    EXPECT_EQ(CannotOpenMessage(error), "Cannot open file \"" +
                                            dir.HostPathOf("Question/Question 1.txt") + "\". " +
                                            testing::NoSuchFileText());
    // These two checks keep the comparison above meaningful: an empty system text, or one with its
    // own full stop, could otherwise match unnoticed.
    EXPECT_FALSE(testing::NoSuchFileText().empty());
    EXPECT_NE(testing::NoSuchFileText().back(), '.');
}

TEST(ResolveFormedPath, SpellsFoundFoldersAsOnDisk) {
    TempDir dir;
    dir.MakeDir("PIC");
    const ResolvedPath resolved = ResolveFormedPath("Pic\\Pic 4.bmp");
    EXPECT_EQ(resolved.HostPath, dir.HostPathOf("PIC/Pic 4.bmp"));
    EXPECT_EQ(resolved.ErrorKind, FileErrorKind::NotFound);
    EXPECT_EQ(RelativeToFolder(resolved.HostPath, CurrentFolder()), "PIC/Pic 4.bmp");
}

// Files are named from the set's folder as a teacher reads them; a file elsewhere keeps its whole
// path rather than one climbing out with "..".
TEST(RelativeToFolder, NamesFilesBelowTheFolderFromItAndOthersWhole) {
    TempDir dir;
    const std::string folder = dir.HostPathOf("set");
    EXPECT_EQ(RelativeToFolder(dir.HostPathOf("set/PIC/Pic 4.bmp"), folder), "PIC/Pic 4.bmp");
    EXPECT_EQ(RelativeToFolder(dir.HostPathOf("other/Pic 4.bmp"), folder),
              dir.HostPathOf("other/Pic 4.bmp"));
    EXPECT_EQ(RelativeToFolder(dir.HostPathOf("set/a.txt"), "."), dir.HostPathOf("set/a.txt"))
        << "no current folder to name it from";
}

#ifdef _WIN32
// A data set folder typed in another letter case than it has on disk ("cd CLASS" for "Class"):
// its files are still found and shown below it, not by their whole paths.
TEST(ResolveFormedPath, AWorkingFolderEnteredInAnotherCaseStaysTheBase) {
    TempDir dir;
    dir.Write("Class/PIC/Pic 4.bmp", "picture");
    std::filesystem::current_path(dir.Path() / "CLASS");
    const ResolvedPath resolved = ResolveFormedPath("Pic\\Pic 4.bmp");
    EXPECT_EQ(resolved.HostError, 0);
    EXPECT_EQ(RelativeToFolder(resolved.HostPath, CurrentFolder()), "PIC/Pic 4.bmp");
    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenHost(resolved.HostPath, error)) << error.HostPath;
    EXPECT_EQ(ReadAll(file), "picture");
}
#endif

// The running program's own file: this test program, found whatever the current folder is.
TEST(ProgramFile, IsThisProgramsFile) {
    TempDir elsewhere;
    const std::filesystem::path self = FsPath(ProgramFile());
    EXPECT_TRUE(self.is_absolute()) << self;
    // The stem leaves out an extension such as .exe, so one name serves every host. Renaming the
    // test program's target breaks this line.
    EXPECT_EQ(self.stem(), "platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

// Work done in another folder: the readers' formed paths lead there while it runs, and the
// folder before is current again after, also when the work throws; a folder that cannot be
// entered runs nothing.
TEST(InFolder, RunsThereAndComesBack) {
    namespace fs = std::filesystem;
    TempDir dir;
    dir.Write("другая/Question/Question 1.txt", "there");
    const fs::path before = fs::current_path();
    const std::string there = HostPathOf(dir.Path() / FsPath("другая"));
    std::string read, why;
    // The callback opens a relative formed path, so it reads "there" only if the current folder
    // really changed before it ran.
    EXPECT_TRUE(InFolder(
        there,
        [&] {
            ReadOnlyFile file;
            FileError error;
            if (file.OpenFormed("Question\\Question 1.txt", error)) read = ReadAll(file);
        },
        why))
        << why;
    EXPECT_EQ(read, "there");
    EXPECT_EQ(fs::current_path(), before);

    // The exception has to reach the caller unchanged, with the folder put back on the way out.
    EXPECT_THROW(InFolder(
                     there, [] { throw std::runtime_error("stopped"); }, why),
                 std::runtime_error);
    EXPECT_EQ(fs::current_path(), before) << "back after a throw";

    bool ran = false;
    // False means that the folder could not be entered. The callback must then not run, because
    // its relative paths would lead into the caller's folder.
    EXPECT_FALSE(InFolder(
        HostPathOf(dir.Path() / "missing"), [&] { ran = true; }, why));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
}  // namespace geotest
