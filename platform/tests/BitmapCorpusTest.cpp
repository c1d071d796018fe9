// Suite: the bitmap reader on the public BMP suite, against its reference PNGs (read by stb_image,
// the project's own PNG reader for the tools, so no toolkit is needed on either host).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Failure.h"
#include "testing/Slurp.h"

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "platform/StbWarningsOff.h"

#include <stb_image.h>

#include "platform/StbWarningsOn.h"

namespace geotest {
namespace {

using testing::Slurp;

// The folder is fixed when the tests are compiled. Manifest entries, reference pictures and the
// named files below are paths relative to it.
const std::filesystem::path kSuite = GEOTEST_BMPSUITE_DIR;

// One BMP with the PNGs it may look like. Matching one of them is enough, since a file can have
// more than one accepted rendering.
struct Entry {
    std::string file;
    std::vector<std::string> references;
};

// Reads tab-separated rows of file, version and references, where the third field is a list split
// at bars. "a.png | b.png" gives two references with the blanks trimmed. If the manifest cannot be
// opened the result is an empty list, not an exception.
std::vector<Entry> Manifest() {
    std::vector<Entry> entries;
    std::ifstream in(kSuite / "manifest.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        std::string version, refs;
        std::getline(fields, entry.file, '\t');
        std::getline(fields, version, '\t');
        std::getline(fields, refs, '\t');
        std::istringstream list(refs);
        std::string ref;
        while (std::getline(list, ref, '|')) {
            // A piece of blanks alone is erased whole here; the next line then finds npos, whose +
            // 1 wraps to 0, and erases from the start of an empty string, which is allowed.
            ref.erase(0, ref.find_first_not_of(' '));
            ref.erase(ref.find_last_not_of(' ') + 1);
            // Pieces that do not name a PNG are dropped, so free text in the column does no harm.
            if (ref.ends_with(".png")) entry.references.push_back(ref);
        }
        entries.push_back(entry);
    }
    return entries;
}

// A reference PNG's pixels as 0xAARRGGBB with the alpha made opaque (the reader shows no
// transparency); sixteen-bit channels rounded to eight. Empty when it cannot be read.
struct Reference {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    // Rows run top to bottom with no gap between them. The coordinates are not checked, so the
    // caller must stay inside Width and Height.
    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};
Reference ReadPng(const std::filesystem::path& path) {
    const std::string bytes = Slurp(path);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    Reference ref;
    int channels = 0;
    // Asking for 16 bits and four channels gives one layout for grey, palette and colour PNGs
    // alike, so the loop below can step by four values a pixel.
    stbi_us* pixels = stbi_load_16_from_memory(data, size, &ref.Width, &ref.Height, &channels, 4);
    if (pixels == nullptr) return {};
    // Adding half the divisor rounds to nearest: 65535 gives 255, and 32896, which is an 8-bit 128
    // widened by 257, gives 128 again. The product stays below 2^24, well within 32 bits.
    const auto eight = [](stbi_us v) {
        return static_cast<std::uint32_t>((v * 255u + 32767u) / 65535u);
    };
    ref.Pixels.resize(static_cast<std::size_t>(ref.Width) * static_cast<std::size_t>(ref.Height));
    for (std::size_t i = 0; i < ref.Pixels.size(); ++i) {
        const stbi_us* p = pixels + 4 * i;
        ref.Pixels[i] = 0xFF000000u | eight(p[0]) << 16 | eight(p[1]) << 8 | eight(p[2]);
    }
    // The buffer belongs to stb_image and is released once its pixels are copied.
    stbi_image_free(pixels);
    return ref;
}

// Whether the decoded pixels equal the reference's, ignoring its transparency.
bool SamePixels(const TBitmap& bitmap, const Reference& ref, std::string& why) {
    // The sizes must agree before the loops start, as they index both pictures with the
    // reference's coordinates.
    if (ref.Width != bitmap.Width || ref.Height != bitmap.Height) {
        why = "size " + std::to_string(bitmap.Width) + "x" + std::to_string(bitmap.Height);
        return false;
    }
    for (int y = 0; y < ref.Height; ++y) {
        for (int x = 0; x < ref.Width; ++x) {
            const std::uint32_t want = ref.At(x, y);
            if (bitmap.At(x, y) != want) {
                std::ostringstream s;
                s << "pixel " << x << "," << y << " is " << std::hex << bitmap.At(x, y) << " not "
                  << want;
                why = s.str();
                return false;
            }
        }
    }
    return true;
}

class BmpSuite : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so the bodies may take the suite's files
    // for granted.
    void SetUp() override {
        if (!std::filesystem::exists(kSuite / "manifest.tsv")) {
            GTEST_SKIP() << "the BMP suite is not at " << kSuite << "; skipping the corpus tests";
        }
    }
};

TEST_F(BmpSuite, GoodFilesDecodeToTheirReferencePixels) {
    int checked = 0;
    for (const Entry& entry : Manifest()) {
        if (!entry.file.starts_with("g/")) continue;
        SCOPED_TRACE(entry.file);
        TBitmap bitmap;
        try {
            bitmap = DecodeBitmap(Slurp(kSuite / entry.file));
        } catch (const Failure& failure) {
            ADD_FAILURE() << "failed: " << failure.what();
            continue;
        }
        // The references are tried one after another and one match will do. The reason kept in why
        // is that of the latest mismatch, and it is printed only when none matched. An entry
        // without references fails here with an empty reason.
        bool matched = false;
        std::string why;
        for (const std::string& ref : entry.references) {
            const Reference image = ReadPng(kSuite / ref);
            // An unreadable reference stops the test at once; otherwise it would look like a
            // picture of the wrong size.
            ASSERT_FALSE(image.Pixels.empty()) << ref;
            if (SamePixels(bitmap, image, why)) matched = true;
        }
        EXPECT_TRUE(matched) << why;
        ++checked;
    }
    // Guards against a manifest with no usable row, with which the loop would pass without having
    // compared anything.
    EXPECT_GT(checked, 0) << "no good file in the manifest";
}

// The failures the reader may give for a damaged file. The system error is matched by its
// beginning, because the code and text after it depend on the host.
bool AllowedFailure(const std::string& message) {
    return message == "Stream read error" || message == "Bitmap image is not valid" ||
           message.starts_with("System Error.  Code: ");
}

// Either outcome is accepted for these files: a picture whose pixel count fits its size, or a
// Failure with a known message. An exception of another type is not caught here, so Google Test
// reports it as a failure of the test.
TEST_F(BmpSuite, QuestionableAndBadFilesDecodeOrFailCleanly) {
    for (const char* folder : {"q", "b", "x"}) {
        for (const auto& file : std::filesystem::directory_iterator(kSuite / folder)) {
            SCOPED_TRACE(file.path().string());
            try {
                const TBitmap bitmap = DecodeBitmap(Slurp(file.path()));
                EXPECT_EQ(bitmap.Pixels.size(),
                          static_cast<std::size_t>(bitmap.Width) * bitmap.Height);
            } catch (const Failure& failure) {
                EXPECT_TRUE(AllowedFailure(failure.what())) << failure.what();
            }
        }
    }
}

// Folds both outcomes into one string, so that a table of files can be checked with plain
// comparisons and a wrong result prints itself.
std::string Outcome(const std::string& relative) {
    try {
        const TBitmap bitmap = DecodeBitmap(Slurp(kSuite / relative));
        return "decoded " + std::to_string(bitmap.Width) + "x" + std::to_string(bitmap.Height);
    } catch (const Failure& failure) {
        return failure.what();
    }
}

TEST_F(BmpSuite, NamedFiles) {
    EXPECT_EQ(Outcome("b/badplanes.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(Outcome("x/ba-bm.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(Outcome("b/badheadersize.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(Outcome("b/badwidth.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(Outcome("q/rgb24jpeg.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(Outcome("q/rgb24png.bmp"), "Bitmap image is not valid");
    EXPECT_TRUE(Outcome("b/reallybig.bmp").starts_with("System Error.  Code: "));
    // A file that ends early in its pixel data still decodes at its full size; the test below
    // looks at which rows it holds.
    EXPECT_EQ(Outcome("b/shortfile.bmp"), "decoded 127x64");
}

TEST_F(BmpSuite, ShortFileKeepsTheRowsThatAreThere) {
    const TBitmap partial = DecodeBitmap(Slurp(kSuite / "b/shortfile.bmp"));
    // The short file is compared with the reference of a whole picture, so its rows can be checked
    // as far as they go.
    const Reference reference = ReadPng(kSuite / "html/pal1.png");
    ASSERT_EQ(partial.Height, reference.Height);
    // Bottom-up: the bottom row is in the file, the top row is not.
    const int bottom = partial.Height - 1;
    for (int x = 0; x < partial.Width; ++x) {
        EXPECT_EQ(partial.At(x, bottom), reference.At(x, bottom)) << x;
    }
    // A row the file does not reach stays opaque black.
    EXPECT_EQ(partial.At(0, 0), 0xFF000000u);
}

}  // namespace
}  // namespace geotest
