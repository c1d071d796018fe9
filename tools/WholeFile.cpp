/*
 * Reads and writes files as raw bytes and turns failures into Russian text. The writers build on
 * each other: a plain write, the same write flushed to disk, and a replacement that flushes a
 * neighbouring file before renaming it into place. Each passes its reason up in an error_code,
 * which FailureText then words for the user.
 */
#include "tools/WholeFile.h"

#include "platform/Cp1251.h"
#include "platform/FileWrites.h"
#include "platform/HostText.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace geotest::cli {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets failbit on bytes, not on in, so it yields an empty string rather than
    // nullopt.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes,
                    std::error_code& ec) {
    // The stream says only that it failed; the C library's errno, set by the write or close that
    // failed (on Windows too), says why.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only here, so the stream is tested after closing.
    out.close();
    if (out) {
        ec.clear();
        return true;
    }
    // EIO stands in when errno stayed 0; a code of value 0 would read as success.
    ec = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return false;
}

bool WriteFlushed(const std::filesystem::path& path, const std::string& bytes,
                  std::error_code& ec) {
    if (!WriteWholeFile(path, bytes, ec)) return false;
    errno = 0;
    if (FlushToDisk(path)) return true;
    ec = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return false;
}

std::filesystem::path Beside(const std::filesystem::path& file, const std::string& suffix) {
    // Joined as native strings, since path's / would make the suffix a child of file.
    return file.parent_path() / (file.filename().native() + FsPath(suffix).native());
}

bool ReplaceWholeFile(const std::filesystem::path& file, const std::string& bytes,
                      std::error_code& ec) {
    namespace fs = std::filesystem;
    // Staying in the same folder lets the rename work, as it cannot cross file systems.
    const fs::path fresh = Beside(file, ".new");
    if (WriteFlushed(fresh, bytes, ec)) {
        std::error_code none;
        // symlink_status does not follow a link, so a link's target never lends its rights; a
        // missing file just skips the block.
        const fs::file_status old = fs::symlink_status(file, none);
        if (fs::is_regular_file(old)) {
            KeepOwner(file, fresh);  // where permitted; the rights below matter more
            fs::permissions(fresh, old.permissions(), ec);
        }
        // ec is still clear from WriteFlushed unless setting the rights failed, in which case the
        // old file stays.
        if (!ec) fs::rename(fresh, file, ec);
        if (!ec) {
            FlushToDisk(file.parent_path());
            return true;
        }
    }
    // A separate code, so that the clean-up cannot overwrite the reason held in ec.
    std::error_code ignored;
    fs::remove(fresh, ignored);
    return false;
}

std::string FailureText(const std::error_code& ec) {
    // The causes a teacher meets with USB sticks, in Russian whatever the system's language.
    if (ec == std::errc::no_space_on_device) return "на диске не хватает места";
    if (ec == std::errc::read_only_file_system)
        return "носитель только для чтения (например, флешка с защитой от записи)";
    if (ec == std::errc::filename_too_long) return "имя слишком длинное для этого носителя";
    if (ec == std::errc::invalid_argument)
        return "такое имя на этом носителе недопустимо (на флешке в имени не может быть знаков "
               ": * ? \" < > | \\)";
    if (ec == std::errc::not_connected || ec == std::errc::no_such_device)
        return "носитель отключён (флешку вынули?)";
    // Also the text for a write that failed without setting errno, through the EIO fallback above.
    if (ec == std::errc::io_error)
        return "ошибка чтения или записи (носитель неисправен или отключён)";
    if (ec == std::errc::no_such_file_or_directory) return "такой папки или файла нет";
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "нет прав на это (проверьте права на папку)";
    return Cp1251ToUtf8(HostTextToCp1251(ec.message()));
}

std::string FailureText(const std::error_code& ec, const std::filesystem::path& path) {
    constexpr std::size_t kLongestName = 255;  // NTFS, FAT, exFAT, ext4
    for (const std::filesystem::path& part : path) {
        // Counts native units: 130 Cyrillic letters are 260 bytes in UTF-8 and too long, but 130
        // units on Windows and accepted.
        if (part.native().size() > kLongestName)
            return FailureText(std::make_error_code(std::errc::filename_too_long));
    }
    return FailureText(ec);
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    return WriteWholeFile(path, bytes, ignored);
}

}  // namespace geotest::cli
