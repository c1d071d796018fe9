#pragma once
// Text and names from the host: its messages in Windows-1251, host paths (UTF-8) as
// std::filesystem paths and back, and names with their letter case folded.

#include <filesystem>
#include <string>
#include <string_view>

namespace geotest {

// Text the host gives (error texts and the like) converted from its encoding (the locale's on
// POSIX) to Windows-1251: the one place where host text enters the program's messages.
std::string HostTextToCp1251(std::string_view text);

// The host's own text for an error code, in the system's language, in Windows-1251, without
// trailing blanks, line breaks and full stops.
std::string HostErrorText(int hostError);

// A host name (UTF-8) with its letter case folded, as names are matched where the host does not
// (ASCII and Cyrillic letters); bytes that are not UTF-8 stand for themselves.
std::u32string FoldedName(std::string_view name);

// Host paths (UTF-8) as std::filesystem paths and back, whatever the host's narrow encoding.
std::filesystem::path FsPath(const std::string& hostPath);
std::string HostPathOf(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-8 and the UTF-16 of the Win32 API, both ways.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
#endif

}  // namespace geotest
