// Coverage files: what the reader takes and refuses, and the text the merging writer gives.
#include "chip8/coverage.hpp"

#include <gtest/gtest.h>

#include <string>

namespace chip8 {
namespace {

// The header may end in CR LF. Lines starting with "#" and blank lines are skipped, and blanks and
// tabs around a line are ignored. Hex may be lower case, marks may come in any order, and A-B
// covers both ends.
TEST(Coverage, ReadsRunsMarksAndWriters) {
    const Coverage coverage = read_coverage(
        "tarnel coverage 1\r\n"
        "# the first run\n"
        "\n"
        "200-201 x\n"
        "  2a4 rx\t\n"
        "300-302 w 20E 214\n"
        "FFF wxr\n");
    // Neighbours 0x1FF and 0x202 stay unmarked, so a range marks its ends and nothing beyond them.
    EXPECT_EQ(coverage.marks[0x1FF], 0);
    EXPECT_EQ(coverage.marks[0x200], mark::executed);
    EXPECT_EQ(coverage.marks[0x201], mark::executed);
    EXPECT_EQ(coverage.marks[0x202], 0);
    EXPECT_EQ(coverage.marks[0x2A4], mark::executed | mark::read);
    EXPECT_EQ(coverage.marks[0x302], mark::written);
    // Writers listed after the marks apply to each address of the range, here 0x301 inside
    // 300-302.
    EXPECT_EQ(coverage.writers[0x301], (std::set<std::uint16_t>{0x20E, 0x214}));
    EXPECT_EQ(coverage.marks[0xFFF], mark::executed | mark::read | mark::written);
}

// Every error except the empty file's names its line. A missing bound on either side of "-" is
// reported as the empty address ''.
TEST(Coverage, RefusesWhatIsNotACoverageFileNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not a coverage file: it is empty"},
        {"200 x\n", "line 1: not a coverage file: the first line is not \"tarnel coverage 1\""},
        {"tarnel coverage 1\n200\n", "line 2: no marks after the address"},
        {"tarnel coverage 1\n200 xq\n", "line 2: unknown mark 'q' (x, r or w)"},
        {"tarnel coverage 1\n20G x\n", "line 2: '20G' is not a hex address"},
        {"tarnel coverage 1\n200- x\n", "line 2: '' is not a hex address"},
        {"tarnel coverage 1\n-200 x\n", "line 2: '' is not a hex address"},
        {"tarnel coverage 1\n1000 x\n", "line 2: address 1000 is beyond #FFF"},
        {"tarnel coverage 1\n202-200 x\n", "line 2: the range 202-200 ends before it begins"},
        {"tarnel coverage 1\n200 x 20E\n", "line 2: writers given for addresses not written"},
        {"tarnel coverage 1\n200 w +20E\n", "line 2: '+20E' is not a hex address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read_coverage(c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const CoverageError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

// Two runs add up: marks united, writers united, and runs of the same marks and writers one line.
TEST(Coverage, MergedRunsWriteOneLinePerRunOfTheSameMarks) {
    Coverage first = read_coverage("tarnel coverage 1\n200-203 x\n210-211 r\n300 w 20E\n");
    first.merge(read_coverage("tarnel coverage 1\n202-205 x\n211 x\n300-301 w 214\n"));
    // The x ranges 200-203 and 202-205 join into one line. 211 now has both x and r, so it splits
    // from 210. 300 unites writers 20E and 214 while 301 has only 214, so they stay two lines.
    EXPECT_EQ(coverage_text(first),
              "tarnel coverage 1\n"
              "200-205 x\n"
              "210 r\n"
              "211 xr\n"
              "300 w 20E 214\n"
              "301 w 214\n");
}

}  // namespace
}  // namespace chip8
