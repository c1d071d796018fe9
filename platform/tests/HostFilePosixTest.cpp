// Suite: host files on POSIX: case-blind matching among several names, FIFOs, devices,
// permission bits, the process's handle limit, sparse files and the errno mapping.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "testing/HostFileProbes.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::QuestionTextFailure;
using testing::ReadAll;
using testing::TempDir;

// Exercises opening, refusing and reading host files against real files, links and FIFOs made in a
// temporary folder. Formed paths are relative, use backslashes and are looked up below the
// TempDir, so that object comes first in the tests that open them. A failed open fills a
// FileError, whose kind and host error number then decide the message. The permission cases need
// an ordinary user, and the handle limit test changes a setting of the whole process, which it
// must put back.
TEST(ResolveFormedPath, MatchesExactlyFirstThenWithoutCase) {
    TempDir dir;
    dir.Write("answer/ANSWER 3.TXT", "folded");
    dir.Write("Pic/Pic 1.bmp", "one");
    dir.Write("Pic/Pic 1.Bmp", "exact");

    // Neither the folder nor the file is spelled as asked, so both parts of the path have to be
    // matched without case, and HostPath has to give the spelling on disk.
    ReadOnlyFile file;
    FileError error;
    ASSERT_TRUE(file.OpenFormed("Answer\\Answer 3.txt", error)) << error.HostPath;
    EXPECT_EQ(ReadAll(file), "folded");
    EXPECT_EQ(file.HostPath(), (dir.Path() / "answer/ANSWER 3.TXT").string());

    // Both pictures fit this name once case is ignored, and the exact spelling has to win. The
    // same object is opened again without an explicit close in between.
    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 1.Bmp", error));
    EXPECT_EQ(ReadAll(file), "exact");
}

TEST(ResolveFormedPath, CyrillicNamesMatchWithoutCaseUpToYaAndYo) {
    TempDir dir;
    dir.Write("я/ёлка.txt", "folded");
    ReadOnlyFile file;
    FileError error;
    // Formed paths are Windows-1251 bytes while the names on disk are UTF-8. In Windows-1251 the
    // capitals and small letters from А to Я lie 32 apart (Я 0xDF, я 0xFF), but Ё 0xA8 and ё 0xB8
    // only 16 apart, so one fixed offset does not fold them all.
    ASSERT_TRUE(file.OpenFormed(Utf8ToCp1251("Я\\ЁЛКА.txt"), error)) << error.HostPath;
    EXPECT_EQ(ReadAll(file), "folded");
}

TEST(ResolveFormedPath, SeveralCaseBlindMatchesTakeTheFirstInByteOrder) {
    TempDir dir;
    dir.Write("Pic/pic 2.bmp", "lower");
    dir.Write("Pic/PIC 2.BMP", "upper");
    dir.Write("Pic/Pic 2.BMP", "mixed");
    ReadOnlyFile file;
    FileError error;
    // No name equals the asked one and three fit without case. A folder is listed in no fixed
    // order, so taking the first match listed could give a different picture on another disk.
    ASSERT_TRUE(file.OpenFormed("Pic\\Pic 2.bmp", error));
    EXPECT_EQ(ReadAll(file), "upper");  // "PIC" < "Pic" < "pic"
}

struct PosixOpenCase {
    const char* name;
    void (*make)(const TempDir&);
    FileErrorKind kind;
    const char* message;
};

// Every case sets up its situation at the one path the test opens, so only what lies there
// differs.
class PosixOpenFailure : public ::testing::TestWithParam<PosixOpenCase> {};

TEST_P(PosixOpenFailure, MapsToTheRuntimeMessage) {
    TempDir dir;
    GetParam().make(dir);
    ReadOnlyFile file;
    FileError error;
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
    // The limit of one second demands a refusal without that wait.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.OpenFormed("Answer\\Answer 3.txt", error));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(error.Kind, GetParam().kind);
    EXPECT_EQ(InOutErrorMessage(error), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, PosixOpenFailure,
    ::testing::Values(PosixOpenCase{"fifo_named_like_the_key",
                                    [](const TempDir& d) { d.MakeFifo("Answer/Answer 3.txt"); },
                                    FileErrorKind::AccessDenied, "File access denied"},
                      PosixOpenCase{"dangling_link",
                                    [](const TempDir& d) {
                                        d.MakeDir("Answer");
                                        // The target is missing, so the folder lists the name but
                                        // following it fails. That has to count as a missing file,
                                        // not as a missing folder.
                                        std::filesystem::create_symlink(
                                            "nowhere", d.Path() / "Answer/Answer 3.txt");
                                    },
                                    FileErrorKind::NotFound, "File not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenHost, RefusesDevicesWithoutReadingThem) {
    ReadOnlyFile file;
    FileError error;
    // This device delivers zero bytes without end, so an attempt to read it whole would never
    // finish.
    EXPECT_FALSE(file.OpenHost("/dev/zero", error));
    EXPECT_EQ(InOutErrorMessage(error), "File access denied");
}

TEST(ErrorKindOfHostError, ClassesTheHostsErrors) {
    // Root ignores permission bits, so refusals are checked on the mapping itself.
    EXPECT_EQ(ErrorKindOfHostError(EACCES), FileErrorKind::AccessDenied);
    EXPECT_EQ(ErrorKindOfHostError(EPERM), FileErrorKind::AccessDenied);
    EXPECT_EQ(ErrorKindOfHostError(EISDIR), FileErrorKind::AccessDenied);
    // An open also gives ENOENT when a folder on the way is missing, so this number alone cannot
    // tell a missing file from a missing folder. The missing_folder case in HostFileTest.cpp
    // expects PathNotFound, which therefore needs more than this mapping.
    EXPECT_EQ(ErrorKindOfHostError(ENOENT), FileErrorKind::NotFound);
    EXPECT_EQ(ErrorKindOfHostError(ENOTDIR), FileErrorKind::PathNotFound);
    // EMFILE is the limit of the process and ENFILE that of the whole system; both give the same
    // kind.
    EXPECT_EQ(ErrorKindOfHostError(EMFILE), FileErrorKind::TooManyOpenFiles);
    EXPECT_EQ(ErrorKindOfHostError(ENFILE), FileErrorKind::TooManyOpenFiles);
    EXPECT_EQ(ErrorKindOfHostError(EIO), FileErrorKind::Other);
    EXPECT_EQ(InOutErrorMessage(FileError{FileErrorKind::Other, EIO, "/x"}), "I/O error 5");
    // The number of ELOOP differs between POSIX systems, so the expected text is built from the
    // constant.
    EXPECT_EQ(InOutErrorMessage(FileError{FileErrorKind::Other, ELOOP, "/x"}),
              "I/O error " + std::to_string(ELOOP));
}

// Refusals by permission bits. Root ignores the bits, so under root these cases skip here and
// ctest runs them again as an unprivileged user (testing/run_unprivileged.sh).
struct PermissionCase {
    const char* name;
    std::function<void(const TempDir&)> make;
    const char* formed;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PermissionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}
class Unprivileged : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(Unprivileged, PermissionBitsRefuseAsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permission bits";
    TempDir dir;
    GetParam().make(dir);
    ReadOnlyFile file;
    FileError error;
    EXPECT_FALSE(file.OpenFormed(GetParam().formed, error));
    EXPECT_EQ(InOutErrorMessage(error), "File access denied");
}

INSTANTIATE_TEST_SUITE_P(
    OpenFormed, Unprivileged,
    ::testing::Values(PermissionCase{"unreadable_file",
                                     [](const TempDir& d) {
                                         // The file is written first and loses its permission bits
                                         // after, since Write hands back the path it made.
                                         std::filesystem::permissions(
                                             d.Write("Answer/Answer 1.txt", "x"),
                                             std::filesystem::perms::none);
                                     },
                                     "Answer\\Answer 1.txt"},
                      // A folder that may be entered but not listed (a shared drive's drop folder):
                      // the key saved in other letter case cannot be looked for.
                      PermissionCase{"folder_not_listable_key_in_other_case",
                                     [](const TempDir& d) {
                                         d.Write("Answer/answer 3.txt", "x");
                                         // 0311 gives the owner write and enter, and everyone else
                                         // enter only. Without the read bit the folder cannot be
                                         // listed, though an exact name could still be opened. The
                                         // exact name is missing here, and the refused listing has
                                         // to be reported as access denied, not as a missing file.
                                         std::filesystem::permissions(
                                             d.Path() / "Answer",
                                             static_cast<std::filesystem::perms>(0311));
                                     },
                                     "Answer\\Answer 3.txt"},
                      PermissionCase{"folder_not_enterable",
                                     [](const TempDir& d) {
                                         d.Write("Answer/Answer 2.txt", "x");
                                         // The file is spelled exactly as asked, so the refusal
                                         // comes from the folder: without its execute bit no name
                                         // below it can be reached.
                                         std::filesystem::permissions(d.Path() / "Answer",
                                                                      std::filesystem::perms::none);
                                     },
                                     "Answer\\Answer 2.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenFormed, TooManyOpenFiles) {
    TempDir dir;
    dir.Write("Answer/Answer 1.txt", "x");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Use up the handles below a small limit, then ask for one more.
    std::vector<ReadOnlyFile> held;
    // Only the soft limit goes down. The hard limit stays as it was, so an ordinary user may raise
    // the soft one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
    FileError error;
    // With a limit of 64 the descriptors run from 0 to 63, so 64 turns are enough to use up
    // whatever is still free, and the loop normally leaves by the break.
    for (int i = 0; i < 64; ++i) {
        ReadOnlyFile file;
        if (!file.OpenFormed("Answer\\Answer 1.txt", error)) break;
        // Moving the file into the vector keeps its handle in use; left in the loop's variable, it
        // would be let go at the end of each turn.
        held.push_back(std::move(file));
    }
    ReadOnlyFile extra;
    const bool opened = extra.OpenFormed("Answer\\Answer 1.txt", error);
    // The handles and the limit are given back before the result is checked, because the limit
    // holds for the whole process, including the tests that run after this one.
    held.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(opened);
    EXPECT_EQ(InOutErrorMessage(error), "Too many open files");
}

TEST(HostErrorText, IsTheSystemsTextWithoutTheFullStop) {
    EXPECT_EQ(HostErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(HostOutOfMemoryError(), ENOMEM);
    EXPECT_EQ(HostErrorText(ENOMEM), "Cannot allocate memory");
}

TEST(LoadQuestionText, FifoIsRefusedAtOnce) {
    TempDir dir;
    dir.MakeFifo("Question/Question 1.txt");
    const auto started = std::chrono::steady_clock::now();
    // Question texts report the system's own wording, so a refused FIFO reads "Permission denied"
    // here, where InOutErrorMessage says "File access denied".
    EXPECT_EQ(QuestionTextFailure("Question\\Question 1.txt"),
              "Cannot open file \"" + dir.Path().string() +
                  "/Question/Question 1.txt\". Permission denied");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(LoadQuestionText, HugeSparseFileIsNotReadWhole) {
    TempDir dir;
    const auto path = dir.Write("Question/Question 1.txt", "x");
    // Growing a file with truncate adds a hole that reads as zero bytes and takes up hardly any
    // disk space. The ll suffix is needed because 8 << 30 does not fit in a 32-bit int.
    ASSERT_EQ(::truncate(path.c_str(), 8ll << 30), 0);  // 8 GiB, mostly a hole of zero bytes
    // The text is expected to end at the first zero byte, right after the "x", leaving a single
    // line.
    EXPECT_EQ(LoadQuestionText("Question\\Question 1.txt"), TextLines{"x"});
    // Here the first zero byte comes 10 bytes past MemoCapacity, so the text is too long before
    // its end is seen. The refusal has to come within a second, without going through the
    // remaining gigabytes.
    const auto path2 = dir.Write("Question/Question 2.txt", std::string(MemoCapacity + 10, 'y'));
    ASSERT_EQ(::truncate(path2.c_str(), 8ll << 30), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(QuestionTextFailure("Question\\Question 2.txt"), "Text exceeds memo capacity");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

}  // namespace
}  // namespace geotest
