// Writes the fuzzers' seed corpora: small bitmaps of every kind our writer makes, and a few
// keys and question texts. Run: fuzz_make_seeds fuzz/corpus
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"

namespace {

// Puts each seed under the corpus folder given as the only argument, in a subfolder for the kind
// of input. Bitmaps come from Plan, which describes a small picture that EncodeBitmap turns into
// bytes; the other seeds are literal bytes. Save creates missing folders and replaces existing
// files, and writes in binary mode so line endings stay exact.
void Save(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

geotest::BitmapPlan Plan(int bpp, bool topDown, bool rle) {
    geotest::BitmapPlan plan;
    // Seven pixels make rows that need padding to four bytes: at 24 bits, 21 bytes become 24.
    plan.Width = 7;
    plan.Height = 5;
    plan.BitsPerPixel = bpp;
    plan.TopDown = topDown;
    plan.Rle8 = rle;
    for (int i = 0; i < 35; ++i) {
        // Indexes come in runs of three, which gives the RLE seed repeats. They reach at most 34 /
        // 3 = 11, inside the 16 palette entries made for 8 bits; at 1 bit they alternate between 0
        // and 1.
        plan.Values.push_back(bpp <= 8 ? static_cast<std::uint32_t>((i / 3) % (1 << bpp))
                                       : 0x0A1B2Cu * static_cast<std::uint32_t>(i));
    }
    if (bpp <= 8) {
        for (int i = 0; i < (1 << std::min(bpp, 4)); ++i)
            plan.Palette.push_back(0x102030u * static_cast<std::uint32_t>(i));
    }
    return plan;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds CORPUS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const int bpp : {1, 4, 8, 24, 32}) {
        for (const bool topDown : {false, true}) {
            Save(root / "bitmap" /
                     ("bpp" + std::to_string(bpp) + (topDown ? "-topdown" : "") + ".bmp"),
                 geotest::EncodeBitmap(Plan(bpp, topDown, false)));
        }
    }
    Save(root / "bitmap" / "rle8.bmp", geotest::EncodeBitmap(Plan(8, false, true)));
    // "lf" holds eleven lines, one more than a key's ten; "lone-cr" has a CR that ends no line, so
    // its first line is \xC0\xC1.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"crlf", "\xC0\r\n\xC2\r\n"},
        {"lf", "\xC0\n\xC1\n\xC2\n\xC3\n\xC4\n\xC5\n\xC6\n\xC7\n\xC8\n\xCA\n\xC0\n"},
        {"ctrl-z", "\xC0\x1A\x1A\xC1\r\n\xC2\r\n"},
        {"lone-cr", "\xC0\r\xC1\r\n\r\n"},
    };
    for (const auto& [name, bytes] : keys) Save(root / "key_reader" / name, bytes);
    Save(root / "question_text" / "question",
         "1. \xCA\xE0\xEA\xE8\xE5?\r\n\r\n\xC0) \xE4\xE0\r\n\xC1) \xED\xE5\xF2\r\n");
    // The length is given because a plain literal would end at the zero byte and lose the "d".
    Save(root / "question_text" / "zero", std::string("a\rb\nc\0d", 7));
    Save(root / "encoding" / "utf8-key", "\xD0\x90\r\n\xD0\x92\r\n");
    Save(root / "encoding" / "cp1251-key", "\xC0\r\n\xC2\r\n");
    Save(root / "encoding" / "bom", "\xEF\xBB\xBF\xD0\x9A\xD0\xB0\xD0\xBA");
    return 0;
}
