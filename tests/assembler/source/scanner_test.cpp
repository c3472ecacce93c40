/*
 * Checks the line scanner. scan_field reads a keyword field and moves the cursor past it, and
 * split_operands fills a list with the operand texts of the rest of the line. has_operands
 * compares an operand count with a range and warns when the count falls outside it. The parameter
 * cases fix the lexical rules: case folding outside quotes, quote doubling, blanks, commas,
 * parentheses and comments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/source/scanner.hpp"
#include "tests/assembler/test_support.hpp"

namespace tarnel {
namespace {

struct ScanCase {
    std::string line;
    std::string keyword;                // the first field, scanned as a keyword field
    std::vector<std::string> operands;  // the rest, as an operand list
};

class ScannerCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerCases, SplitsKeywordAndOperands) {
    const ScanCase& c = GetParam();
    testing::Captured captured;
    const char* cursor = c.line.c_str();
    FieldBuffer buffer;
    EXPECT_EQ(std::string(scan_field(buffer, cursor, true)), c.keyword);
    // The stale entry must be gone afterwards, so split_operands replaces the list rather than
    // appending to it.
    std::vector<const char*> texts{"left over from the line before"};
    split_operands(captured.pool, cursor, texts);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), c.operands);
    // Every case must consume the whole line, comment included.
    EXPECT_EQ(*cursor, '\0');
}

const std::string long_field(40000, 'A');  // longer than a block of the pool, too

// Outside quotes, letters are folded to upper case and runs of blanks inside an operand shrink to
// one blank. Inside quotes, case is kept, a doubled quote is one quote and trailing blanks are
// dropped, so a quoted run of blanks gives no operand.
INSTANTIATE_TEST_SUITE_P(
    LexicalRules, ScannerCases,
    ::testing::Values(
        ScanCase{"ld v0, #0A ; comment", "LD", {"V0", "#0A"}}, ScanCase{"LD,V0,5", "LD", {"V0", "5"}},
        ScanCase{"LD V0 5", "LD", {"V0 5"}},
        ScanCase{"  LD \t V0 ,\t  5  ", "LD", {"V0", "5"}},  // the reader blanks tabs; the scanner skips them too
        ScanCase{"DA 'It''s'", "DA", {"It's"}}, ScanCase{"DA ''", "DA", {"'"}}, ScanCase{"DA ''''", "DA", {"'''"}},
        ScanCase{"DA 'ab;c'", "DA", {"ab;c"}}, ScanCase{"DA 'AB  '", "DA", {"AB"}},
        ScanCase{"DA '  AB'", "DA", {"  AB"}}, ScanCase{"DA '   '", "DA", {}},
        ScanCase{"DA 'a,b' , x", "DA", {"a,b", "X"}}, ScanCase{"DB 1,,2", "DB", {"1", "2"}},
        ScanCase{"DB 1   +  2 ,3", "DB", {"1 + 2", "3"}}, ScanCase{"DB (1,2) ( 3 , 4 )", "DB", {"(1,2) ( 3 , 4 )"}},
        ScanCase{"DB 1),2 3,(4,5", "DB", {"1),2 3,(4", "5"}},  // a stray ")" keeps commas and blanks in
        ScanCase{"X) Y Z", "X) Y Z", {}},                      // ... also in a keyword field
        ScanCase{"DB 1;2,3", "DB", {"1"}}, ScanCase{"DB (1;2),3", "DB", {"(1"}},  // ";" ends a field at any depth
        ScanCase{"; LD V0,5", "", {}}, ScanCase{"cls:", "CLS:", {}},
        ScanCase{"DA 'Mixed Case' mixed", "DA", {"Mixed Case MIXED"}},
        ScanCase{"DA \xC9"
                 "A",
                 "DA",
                 {"A"}},  // bytes from 0x80 up separate like blanks
        ScanCase{"DA '\xC9"
                 "A'",
                 "DA",
                 {"\xC9"
                  "A"}},
        ScanCase{"DB " + long_field + ",5", "DB", {long_field, "5"}},  // fields have no length limit
        ScanCase{long_field + " CLS", long_field, {"CLS"}}));

// The cursor stops on the blank after LOOP:, and the next call skips that blank, takes CLS and
// skips the comment to the end.
TEST(Scanner, KeywordFieldStopsAtBlankCommaOrComment) {
    FieldBuffer buffer;
    const std::string line = "LOOP: CLS;x";
    const char* cursor = line.c_str();
    EXPECT_EQ(std::string(scan_field(buffer, cursor, true)), "LOOP:");
    EXPECT_EQ(*cursor, ' ');
    EXPECT_EQ(std::string(scan_field(buffer, cursor, true)), "CLS");
    EXPECT_EQ(*cursor, '\0');
}

TEST(Scanner, OperandCountCheck) {
    struct Case {
        std::uint16_t count, min, max;
        bool result, warns;
    };
    // Too few operands warns and returns false. Too many warns but still returns true, as 3
    // against a maximum of 2 and 33 against 32 show.
    for (const Case& c : {Case{3, 1, 2, true, true}, Case{0, 1, 1, false, true}, Case{0, 0, 0, true, false},
                          Case{32, 1, 32, true, false}, Case{33, 1, 32, true, true}}) {
        testing::Captured captured;
        EXPECT_EQ(has_operands(captured.diagnostics, c.count, c.min, c.max), c.result) << c.count;
        const std::string expected =
            c.warns ? std::string(78, '-') + "\nWarning: Incorrect number of parameters\n" + std::string(78, '-') + "\n"
                    : "";
        EXPECT_EQ(captured.console_text(), expected) << c.count;
    }
}

}  // namespace
}  // namespace tarnel
