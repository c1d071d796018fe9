// Suite: why a file could not be written, as a teacher reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

TEST(FailureText, NamesTheCausesATeacherMeets) {
    const std::pair<std::errc, std::string> rows[] = {
        {std::errc::no_space_on_device, "на диске не хватает места"},
        {std::errc::read_only_file_system,
         "носитель только для чтения (например, флешка с защитой от записи)"},
        {std::errc::filename_too_long, "имя слишком длинное для этого носителя"},
        {std::errc::invalid_argument,
         "такое имя на этом носителе недопустимо (на флешке в имени не "
         "может быть знаков : * ? \" < > | \\)"},
        {std::errc::not_connected, "носитель отключён (флешку вынули?)"},
        {std::errc::no_such_device, "носитель отключён (флешку вынули?)"},
        {std::errc::io_error, "ошибка чтения или записи (носитель неисправен или отключён)"},
        {std::errc::no_such_file_or_directory, "такой папки или файла нет"},
        {std::errc::permission_denied, "нет прав на это (проверьте права на папку)"},
        {std::errc::operation_not_permitted, "нет прав на это (проверьте права на папку)"},
    };
    for (const auto& [cause, text] : rows)
        EXPECT_EQ(FailureText(std::make_error_code(cause)), text) << static_cast<int>(cause);
    // Anything else in the host's words, not one of the above.
    const std::string other = FailureText(std::make_error_code(std::errc::too_many_files_open));
    EXPECT_FALSE(other.empty());
    for (const auto& [cause, text] : rows) EXPECT_NE(other, text);
}

// A name longer than any disk holds is too long whatever the host said (Windows says "path not
// found"); one character less is the host's reason.
TEST(FailureText, ANameOverTwoHundredFiftyFiveCharactersIsTooLong) {
    const std::error_code notFound = std::make_error_code(std::errc::no_such_file_or_directory);
    EXPECT_EQ(FailureText(notFound, std::filesystem::path("out") / std::string(256, 'a')),
              "имя слишком длинное для этого носителя");
    EXPECT_EQ(FailureText(notFound, std::filesystem::path(std::string(255, 'a')) / "out"),
              "такой папки или файла нет");
}

}  // namespace
}  // namespace geotest::cli
