// Suite: the host's own texts under a Russian locale reach the messages in Windows-1251,
// whatever the locale's encoding. The locales are made in the test's own folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapWriter.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;
using testing::TempDir;

// Makes the C library speak Russian in several encodings and checks that its error texts arrive in
// failure messages as Windows-1251. For each charmap the fixture builds a locale in a temporary
// folder and switches the process to it; the test then provokes an out-of-memory text and a
// missing-file text. Where the texts or the locale cannot be had, the test is skipped.
struct LocaleCase {
    const char* name;
    const char* charmap;
};

class RussianLocale : public ::testing::TestWithParam<LocaleCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo")) {
            GTEST_SKIP() << "the C library's Russian texts are not installed (Debian: libc-l10n)";
        }
        const std::string name = std::string("ru_RU.") + GetParam().charmap;
        const std::string command = "localedef -i ru_RU -f " + std::string(GetParam().charmap) +
                                    " '" + (locales_.Path() / name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make " << name;
        ::setenv("LOCPATH", locales_.Path().c_str(), 1);
        // LOCPATH has to be set by now, since setlocale looks there for the new locale. A null
        // result means it did not load, and the test body is not run.
        ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr);
    }
    // Locale and environment belong to the whole process, so they are reset for later tests.
    // GoogleTest calls this after a skipped SetUp too.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
    // As a member it outlives TearDown, so the locale's files stay in place while the locale is in
    // use.
    TempDir locales_;
};

TEST_P(RussianLocale, HostTextsReachTheMessagesInWindows1251) {
    EXPECT_EQ(HostErrorText(ENOMEM), Utf8ToCp1251("Невозможно выделить память"));

    // A picture whose header asks for 100000 x 100000 pixels.
    BitmapPlan plan;
    plan.Width = 1;
    plan.Height = 1;
    plan.Values = {0};
    std::string huge = EncodeBitmap(plan);
    // Bytes 18 to 25 of a BMP hold width and height, little-endian: A0 86 01 00 is 0x186A0, or
    // 100000. The length 8 keeps the zero bytes.
    huge.replace(18, 8, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));
    try {
        DecodeBitmap(huge);
        // Without this, a decode that throws nothing would pass unnoticed.
        FAIL() << "a 100000 x 100000 picture was decoded";
    } catch (const Failure& failure) {
        // Code 12 is ENOMEM on Linux, the same error as checked directly above.
        EXPECT_EQ(failure.what(),
                  "System Error.  Code: 12.\n" + Utf8ToCp1251("Невозможно выделить память"));
    }

    TempDir data;
    try {
        LoadQuestionText("Question\\Question 1.txt");
        FAIL() << "a missing question text was loaded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), "Cannot open file \"" + data.Path().string() +
                                      "/Question/Question 1.txt\". " +
                                      Utf8ToCp1251("Нет такого файла или каталога"));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, RussianLocale,
                         ::testing::Values(LocaleCase{"utf8", "UTF-8"},
                                           LocaleCase{"koi8r", "KOI8-R"},
                                           LocaleCase{"cp1251", "CP1251"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geotest
