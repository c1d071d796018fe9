// Suite: text-file line reading by the runtime library's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/TextFile.h"
#include "testing/NamedCase.h"
#include "testing/TempDir.h"

namespace geotest {
namespace {

using testing::PrintTo;

using testing::TempDir;

// One file and what reading it must give: bytes is the whole content, lines the expected results
// in order. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // the first reads; every read after them must be empty
};

class ReadLine : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadLine, FollowsTheLineRules) {
    TempDir dir;
    dir.Write("key.txt", GetParam().bytes);
    TextFile file = TextFile::Open("key.txt");
    // An expected line may itself be empty, so the loop goes by the count and cannot stop at the
    // first empty result.
    for (std::size_t i = 0; i < GetParam().lines.size(); ++i) {
        EXPECT_EQ(file.ReadLine(), GetParam().lines[i]) << "line " << i + 1;
    }
    // Three reads, not one, show that the end is a lasting state.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.ReadLine(), "") << "read past the end";
}

// Kept apart from the literals because a hex escape takes every hex digit after it: "\x1AB" would
// not be Ctrl+Z and then B.
const std::string kZ(1, '\x1A');

// Ctrl+Z ends a line's text and the rest up to the LF is dropped: in ctrl_z_inside the third read
// gives "", G is lost and the fourth gives "D". In ctrl_z_twice the second Ctrl+Z gives an empty
// read of its own before "C". The zero-byte case passes explicit lengths, since a plain literal
// would be cut at the zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadLine,
    ::testing::Values(
        LinesCase{"crlf", "A\r\nB\r\n", {"A", "B"}}, LinesCase{"lone_lf", "A\nB\n", {"A", "B"}},
        LinesCase{"no_final_line_end", "A\r\nB", {"A", "B"}},
        LinesCase{"lone_cr_is_dropped", "A\rB\r\nC\n", {"AB", "C"}},
        LinesCase{"cr_at_the_end", "A\r", {"A"}}, LinesCase{"cr_cr_lf", "A\r\r\nB", {"A", "B"}},
        LinesCase{"empty_file", "", {}}, LinesCase{"empty_lines", "\r\n\nA\n", {"", "", "A"}},
        LinesCase{"ctrl_z_at_the_end", "A\r\nB\r\n" + kZ, {"A", "B"}},
        LinesCase{"ctrl_z_inside", "A\r\nB\r\n" + kZ + "G\r\nD\r\n", {"A", "B", "", "D"}},
        LinesCase{"ctrl_z_twice", "A" + kZ + kZ + "B\r\nC\r\n", {"A", "", "C"}},
        LinesCase{"ctrl_z_mid_line", "AB" + kZ + "C\nD", {"AB", "D"}},
        LinesCase{"cr_before_ctrl_z", "A\r" + kZ + "B\nC", {"A", "C"}},
        LinesCase{"nothing_trimmed", " A \t\n\xE0\n", {" A \t", "\xE0"}},
        LinesCase{"zero_bytes_kept", std::string("A\0B\n", 4), {std::string("A\0B", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// 300000 bytes take five fills of a 64 KiB buffer. The second line also has a lone CR before its
// z, which must vanish in a long line too.
TEST(ReadLine, LinesLongerThanTheBufferAreReadWhole) {
    TempDir dir;
    const std::string longLine(300000, 'x');
    dir.Write("key.txt", longLine + "\r\n" + std::string(70000, 'y') + "\rz\nlast");
    TextFile file = TextFile::Open("key.txt");
    EXPECT_EQ(file.ReadLine(), longLine);
    EXPECT_EQ(file.ReadLine(), std::string(70000, 'y') + "z");
    EXPECT_EQ(file.ReadLine(), "last");
}

TEST(ReadLine, CrLfSplitAcrossBufferRefills) {
    TempDir dir;
    // The read buffer holds 64 KiB: put the CR as its last byte and the LF as the next.
    const std::string first(64 * 1024 - 1, 'a');
    dir.Write("key.txt", first + "\r\nB");
    TextFile file = TextFile::Open("key.txt");
    EXPECT_EQ(file.ReadLine(), first);
    EXPECT_EQ(file.ReadLine(), "B");
}

TEST(TextFileOpen, FailsWithTheRuntimeMessage) {
    TempDir dir;
    try {
        TextFile::Open("Answer\\Answer 1.txt");
        // Reached only if Open returns; an exception of another type passes the handler and fails
        // the test as well.
        FAIL() << "opened a missing file";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Invalid filename");
    }
}

}  // namespace
}  // namespace geotest
