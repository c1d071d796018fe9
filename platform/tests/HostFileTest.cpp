// Suite: resolving formed paths on the host and the messages of failed opens.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/HostFile.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;

using testing::TempDir;

std::string ReadAll(ReadOnlyFile& file) {
    std::string out(64, '\0');
    int err = 0;
    const auto n = file.Read(out.data(), out.size(), err);
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

TEST(ResolveFormedPath, MatchesExactlyFirstThenWithoutCase) {
    TempDir dir;
    dir.Write("answer/ANSWER 3.TXT", "folded");
    dir.Write("Pic/Pic 1.bmp", "one");
    dir.Write("Pic/Pic 1.Bmp", "exact");

    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenFormed("Answer\\Answer 3.txt", error)) << error.HostPath;
    EXPECT_EQ(ReadAll(file), "folded");
    EXPECT_EQ(file.HostPath(), (dir.Path() / "answer/ANSWER 3.TXT").string());

    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 1.Bmp", error));
    EXPECT_EQ(ReadAll(file), "exact");
}

TEST(ResolveFormedPath, SeveralCaseBlindMatchesTakeTheFirstInByteOrder) {
    TempDir dir;
    dir.Write("Pic/pic 2.bmp", "lower");
    dir.Write("Pic/PIC 2.BMP", "upper");
    dir.Write("Pic/Pic 2.BMP", "mixed");
    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 2.bmp", error));
    EXPECT_EQ(ReadAll(file), "upper");  // "PIC" < "Pic" < "pic"
}

TEST(ResolveFormedPath, CyrillicNamesMatchWithoutCase) {
    TempDir dir;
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
    EXPECT_FALSE(file.IsOpen());
}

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
                 FileErrorKind::AccessDenied, "File access denied"},
        OpenCase{"fifo_named_like_the_key",
                 [](const TempDir& d) { d.MakeFifo("Answer/Answer 3.txt"); },
                 "Answer\\Answer 3.txt", FileErrorKind::AccessDenied, "File access denied"},
        OpenCase{"dangling_link",
                 [](const TempDir& d) {
                     d.MakeDir("Answer");
                     std::filesystem::create_symlink("nowhere", d.Path() / "Answer/Answer 3.txt");
                 },
                 "Answer\\Answer 3.txt", FileErrorKind::NotFound, "File not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenHost, RefusesDevicesWithoutReadingThem) {
    ReadOnlyFile file;
    FileError error;
    EXPECT_FALSE(file.OpenHost("/dev/zero", error));
    EXPECT_EQ(InOutErrorMessage(error), "File access denied");
}

TEST(ErrorKindOfHostError, ClassesTheHostsErrors) {
    // Root ignores permission bits, so refusals are checked on the mapping itself.
    EXPECT_EQ(ErrorKindOfHostError(EACCES), FileErrorKind::AccessDenied);
    EXPECT_EQ(ErrorKindOfHostError(EPERM), FileErrorKind::AccessDenied);
    EXPECT_EQ(ErrorKindOfHostError(EISDIR), FileErrorKind::AccessDenied);
    EXPECT_EQ(ErrorKindOfHostError(ENOENT), FileErrorKind::NotFound);
    EXPECT_EQ(ErrorKindOfHostError(ENOTDIR), FileErrorKind::PathNotFound);
    EXPECT_EQ(ErrorKindOfHostError(EMFILE), FileErrorKind::TooManyOpenFiles);
    EXPECT_EQ(ErrorKindOfHostError(ENFILE), FileErrorKind::TooManyOpenFiles);
    EXPECT_EQ(ErrorKindOfHostError(EIO), FileErrorKind::Other);
    EXPECT_EQ(InOutErrorMessage(FileError{FileErrorKind::Other, EIO, "/x"}), "I/O error 5");
    EXPECT_EQ(InOutErrorMessage(FileError{FileErrorKind::Other, ELOOP, "/x"}),
              "I/O error " + std::to_string(ELOOP));
}

TEST(OpenFormed, PermissionBitsRefuseWhenNotRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permission bits";
    TempDir dir;
    const auto path = dir.Write("Answer/Answer 1.txt", "x");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ReadOnlyFile file;
    FileError error;
    EXPECT_FALSE(file.OpenFormed("Answer\\Answer 1.txt", error));
    EXPECT_EQ(InOutErrorMessage(error), "File access denied");
}

TEST(OpenFormed, TooManyOpenFiles) {
    TempDir dir;
    dir.Write("Answer/Answer 1.txt", "x");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Use up the handles below a small limit, then ask for one more.
    std::vector<ReadOnlyFile> held;
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
    FileError error;
    for (int i = 0; i < 64; ++i) {
        ReadOnlyFile file;
        if (!file.OpenFormed("Answer\\Answer 1.txt", error)) break;
        held.push_back(std::move(file));
    }
    ReadOnlyFile extra;
    const bool opened = extra.OpenFormed("Answer\\Answer 1.txt", error);
    held.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(opened);
    EXPECT_EQ(InOutErrorMessage(error), "Too many open files");
}

TEST(CannotOpenMessage, NamesTheAbsolutePathAndTheHostsText) {
    TempDir dir;
    dir.MakeDir("Question");
    ReadOnlyFile file;
    FileError error;
    ASSERT_FALSE(file.OpenFormed("Question\\Question 1.txt", error));
    EXPECT_EQ(CannotOpenMessage(error), "Cannot open file \"" + dir.Path().string() +
                                            "/Question/Question 1.txt\". " + HostErrorText(ENOENT));
    EXPECT_EQ(HostErrorText(ENOENT), "No such file or directory");
}

TEST(CannotOpenMessage, SpellsFoundFoldersAsOnDisk) {
    TempDir dir;
    dir.MakeDir("PIC");
    ReadOnlyFile file;
    FileError error;
    ASSERT_FALSE(file.OpenFormed("Pic\\Pic 4.bmp", error));
    EXPECT_EQ(error.HostPath, (dir.Path() / "PIC/Pic 4.bmp").string());
}

}  // namespace
}  // namespace geotest
