// The key reader against a plain byte-at-a-time model of the runtime library's line rules.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/MemFile.h"
#include "platform/TextFile.h"

namespace {

// The line rules, written as plainly as possible.
struct Model {
    const std::string& bytes;
    std::size_t pos = 0;

    std::string ReadLine() {
        std::string line;
        bool ctrlZ = false;
        while (pos < bytes.size()) {
            const char c = bytes[pos++];
            if (c == '\n') break;
            if (c == 26) {
                ctrlZ = true;
                break;
            }
            if (c == '\r') {
                if (pos < bytes.size() && bytes[pos] == '\n') {
                    ++pos;
                    break;
                }
                continue;
            }
            line += c;
        }
        if (ctrlZ) {
            while (pos < bytes.size() && bytes[pos] != 26) {
                if (bytes[pos++] == '\n') break;
            }
        }
        return line;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    geotest::fuzz::MemFile file(data, size);
    geotest::TextFile reader = geotest::TextFile::OpenHost(file.Path());
    Model model{bytes};
    // Twelve reads: the ten of a key and two past them.
    for (int i = 0; i < 12; ++i) {
        if (reader.ReadLine() != model.ReadLine()) std::abort();
    }
    return 0;
}
