// Suite: host files on Win32: share modes, the system's error codes and texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "platform/Bitmap.h"
#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/HostFile.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "platform/TextFile.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;
using testing::TempDir;

// Another program's handle on a file, open for writing and sharing nothing.
class HeldForWriting {
  public:
    // A share mode of 0 makes later opens for reading or writing fail with a sharing violation
    // while this handle lives. OPEN_EXISTING creates nothing, so the file has to be written and
    // closed beforehand; the tests pass in the path that Write returns.
    explicit HeldForWriting(const std::filesystem::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // The tests declare this object after the TempDir, so it is destroyed first and the file is
    // free again before the folder object goes.
    ~HeldForWriting() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Turns the outcome of a load into text that can be compared. A load that succeeds gives "loaded",
// which matches no expected message, and an exception other than Failure passes through and fails
// the test. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
std::string FailureOf(void (*load)()) {
    try {
        load();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "loaded";
}

TEST(Win32Files, AKeyHeldOpenForWritingCannotBeRead) {
    TempDir dir;
    HeldForWriting held(dir.Write("Answer/Answer 3.txt", "\xC0\r\n"));
    // Without the handle the load below would meet an ordinary file, and the test would say
    // nothing about sharing.
    ASSERT_TRUE(held.Held());
    // ERROR_SHARING_VIOLATION is 32 and has no wording of its own, so an answer key reports the
    // bare number.
    EXPECT_EQ(FailureOf([] { LoadAnswerKey("Answer\\Answer 3.txt"); }), "I/O error 32");
}

TEST(Win32Files, TextsAndPicturesHeldOpenForWritingCannotBeRead) {
    TempDir dir;
    HeldForWriting text(dir.Write("Question/Question 1.txt", "A"));
    HeldForWriting picture(dir.Write("Pic/Pic 1.bmp", "BM"));
    ASSERT_TRUE(text.Held() && picture.Held());
    const std::string sharing = HostErrorText(ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(sharing.empty());
    // Unlike answer keys, question texts and pictures report the host path followed by the
    // system's wording.
    EXPECT_EQ(FailureOf([] { LoadQuestionText("Question\\Question 1.txt"); }),
              "Cannot open file \"" + dir.HostPathOf("Question/Question 1.txt") + "\". " + sharing);
    EXPECT_EQ(FailureOf([] { LoadBitmapFile("Pic\\Pic 1.Bmp", 320, 240); }),
              "Cannot open file \"" + dir.HostPathOf("Pic/Pic 1.Bmp") + "\". " + sharing);
}

TEST(Win32Files, OtherReadersDoNotStopTheProgram) {
    TempDir dir;
    const auto path = dir.Write("Answer/Answer 3.txt", "\xC0\r\n");
    // This reader allows others to read but not to write. The program's own open must in turn
    // share reading, since a handle with read access already exists; otherwise it would be
    // refused.
    const HANDLE reader = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The key's line comes back without its carriage return and line feed.
    EXPECT_EQ(LoadAnswerKey("Answer\\Answer 3.txt")[0], "\xC0");
    ::CloseHandle(reader);
}

struct CodeCase {
    const char* name;
    void (*make)(const TempDir&);
    int code;
    const char* message;
};

// Each case pairs a situation with the system's code, checked alongside both forms of the message.
// The path is expected in full even when its folder does not exist.
class Win32OpenFailure : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Win32OpenFailure, CarriesTheSystemsCode) {
    TempDir dir;
    GetParam().make(dir);
    ReadOnlyFile file;
    FileError error;
    EXPECT_FALSE(file.OpenFormed("Answer\\Answer 3.txt", error));
    EXPECT_EQ(error.HostError, GetParam().code);
    EXPECT_EQ(InOutErrorMessage(error), GetParam().message);
    EXPECT_EQ(error.HostPath, dir.HostPathOf("Answer/Answer 3.txt"));
    EXPECT_EQ(CannotOpenMessage(error), "Cannot open file \"" +
                                            dir.HostPathOf("Answer/Answer 3.txt") + "\". " +
                                            HostErrorText(GetParam().code));
}

// Win32 itself tells a missing folder (code 3) from a missing file (code 2). A folder opened like
// a file is refused with code 5, access denied.
INSTANTIATE_TEST_SUITE_P(
    Situations, Win32OpenFailure,
    ::testing::Values(CodeCase{"missing_folder", [](const TempDir&) {}, ERROR_PATH_NOT_FOUND,
                               "Invalid filename"},
                      CodeCase{"missing_file", [](const TempDir& d) { d.MakeDir("Answer"); },
                               ERROR_FILE_NOT_FOUND, "File not found"},
                      CodeCase{"folder_named_like_the_key",
                               [](const TempDir& d) { d.MakeDir("Answer/Answer 3.txt"); },
                               ERROR_ACCESS_DENIED, "File access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Files, SystemTextsComeWithoutTrailingFullStopsOrLineBreaks) {
    for (const int code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                           ERROR_NOT_ENOUGH_MEMORY}) {
        // Windows ends its message texts with a line break, often after a full stop, and words
        // them in the system's language. So the test checks only how the text ends and that it has
        // no line breaks, not the wording.
        const std::string text = HostErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '.') << text;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    }
    EXPECT_EQ(HostOutOfMemoryError(), ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace
}  // namespace geotest
