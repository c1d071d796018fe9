/*
 * Resolves the picture path written in a source against the real folders, one path part at a time.
 * FindPicture lists the folder reached so far and prefers an entry spelled exactly as written;
 * failing that, it takes the single entry whose LooseName key equals that of the part. Each part
 * chosen extends the path in which the next one is looked up. Several loose matches stop the
 * search, and no match keeps the written name.
 */
#include "tools/PictureNames.h"

#include <algorithm>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/HostText.h"

namespace geotest::cli {
namespace {

namespace fs = std::filesystem;

// A small letter and a combining mark that together are one character (as a Mac saves names):
// the Cyrillic letters with a breve or diaeresis (й ё ї ў ...), and the accented Latin letters of
// Western European names. Capitals are folded to small letters first.
struct Composition {
    char32_t base, mark, composed;
};
// Bases are small letters because LooseName folds case before it looks here; a capital base would
// never match.
constexpr Composition kCompositions[] = {
    {U'и', 0x0306, U'й'}, {U'е', 0x0308, U'ё'}, {U'і', 0x0308, U'ї'}, {U'у', 0x0306, U'ў'},
    {U'г', 0x0301, U'ѓ'}, {U'к', 0x0301, U'ќ'}, {U'е', 0x0300, U'ѐ'}, {U'и', 0x0300, U'ѝ'},
    {U'a', 0x0300, U'à'}, {U'a', 0x0301, U'á'}, {U'a', 0x0302, U'â'}, {U'a', 0x0303, U'ã'},
    {U'a', 0x0308, U'ä'}, {U'a', 0x030A, U'å'}, {U'c', 0x0327, U'ç'}, {U'e', 0x0300, U'è'},
    {U'e', 0x0301, U'é'}, {U'e', 0x0302, U'ê'}, {U'e', 0x0308, U'ë'}, {U'i', 0x0300, U'ì'},
    {U'i', 0x0301, U'í'}, {U'i', 0x0302, U'î'}, {U'i', 0x0308, U'ï'}, {U'n', 0x0303, U'ñ'},
    {U'o', 0x0300, U'ò'}, {U'o', 0x0301, U'ó'}, {U'o', 0x0302, U'ô'}, {U'o', 0x0303, U'õ'},
    {U'o', 0x0308, U'ö'}, {U'u', 0x0300, U'ù'}, {U'u', 0x0301, U'ú'}, {U'u', 0x0302, U'û'},
    {U'u', 0x0308, U'ü'}, {U'y', 0x0301, U'ý'}, {U'y', 0x0308, U'ÿ'},
};

// Latin-1's capitals À..Þ as small letters (FoldedName folds ASCII and Cyrillic).
char32_t SmallLatin1(char32_t c) {
    // 0xD7 is the multiplication sign, which sits among the capitals and has no small form; the
    // others lie 0x20 below theirs, as À (0xC0) and à (0xE0).
    return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
}

std::string HostName(const fs::path& name) {
    return HostPathOf(name);
}

}  // namespace

// Builds a key for comparison, not a name to open. "И" followed by U+0306 first gives "и", then
// the mark replaces it with "й", the same key as for a single "Й". A mark with no pair in the
// table is kept as a character of its own.
std::u32string LooseName(const std::string& name) {
    std::u32string out;
    for (const char32_t folded : FoldedName(name)) {
        const char32_t c = SmallLatin1(folded);
        const auto composition = std::find_if(
            std::begin(kCompositions), std::end(kCompositions), [&](const Composition& k) {
                return !out.empty() && k.base == out.back() && k.mark == c;
            });
        if (composition != std::end(kCompositions)) {
            out.back() = composition->composed;
        } else {
            out += c;
        }
    }
    return out;
}

PictureLookup FindPicture(const fs::path& folder, const std::string& written) {
    std::string slashed = written;
    // Must precede the split into parts: on POSIX a backslash is an ordinary character of a file
    // name.
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const fs::path path = FsPath(slashed);
    PictureLookup found;
    fs::path at = path.is_absolute() ? path.root_path() : folder;
    std::string shown;  // the parts as on disk, relative to folder
    bool loose = false;
    for (const fs::path& part : path.relative_path()) {
        const std::string name = HostName(part);
        // A trailing separator yields an empty part; like ".", it leads nowhere new.
        if (name.empty() || name == ".") continue;
        std::vector<std::string> exact, alike;
        std::error_code ec;
        // Directory iteration doesn't report "..", so that part is taken as written, without a
        // search.
        if (name != "..") {
            const std::u32string key = LooseName(name);
            // An empty path means the current folder but can't be listed as such, hence ".". An
            // error ends the listing without an exception, and the entries seen until then decide.
            for (fs::directory_iterator it(at.empty() ? fs::path(".") : at, ec), end;
                 !ec && it != end; it.increment(ec)) {
                const std::string entry = HostName(it->path().filename());
                if (entry == name)
                    exact.push_back(entry);
                else if (LooseName(entry) == key)
                    alike.push_back(entry);
            }
        }
        std::string taken = name;
        if (exact.empty() && alike.size() == 1) {
            taken = alike.front();
            loose = true;
        } else if (exact.empty() && alike.size() > 1) {
            // Listing order is unspecified; sorting makes the reported names come out the same
            // each time.
            std::sort(alike.begin(), alike.end());
            found.Twins = alike;
            found.File = folder / path;
            return found;
        }
        at /= FsPath(taken);
        shown += (shown.empty() ? "" : "/") + taken;
    }
    found.File = at;
    // For "Pics\1.PNG" with pics/1.png on disk, both parts match loosely and this gives
    // "pics/1.png". It stays empty when each part was taken as written.
    if (loose) found.FoundAs = path.is_absolute() ? HostName(at) : shown;
    return found;
}

}  // namespace geotest::cli
