// Pass two as a whole: section headers, the cleared image, queue order, the Associated block.
#include <gtest/gtest.h>

#include "assembler/codegen/pass_two.hpp"
#include "tests/assembler/codegen/codegen_harness.hpp"

namespace tarnel::testing {
namespace {

// Rule of 78 dashes that opens and closes every diagnostic block.
const std::string separator(78, '-');

// Builds a warning as it appears while a statement is associated: the heading, then the file and
// line with the statement's text, framed by rules.
std::string warning_block(const std::string& message, const std::string& associated) {
    return separator + "\nWarning: " + message + "\nAssociated file " + associated + "\n" + separator + "\n";
}

TEST(PassTwo, EmptyQueueWritesTheSectionHeaderAndClearsTheImage) {
    CodegenHarness harness(false);
    // Filling with 0x55 first means the zero check below proves that pass two clears every byte,
    // even with nothing queued.
    harness.image.bytes.fill(0x55);
    run_pass_two(harness.pass, harness.queue, harness.image, harness.listing);

    EXPECT_EQ(harness.listing_text(), "-----   *INSTRUCTIONS*   -----\n\n");
    EXPECT_EQ(harness.console_text(), "");
    for (const std::uint8_t byte : harness.image.bytes) ASSERT_EQ(byte, 0);
}

TEST(PassTwo, StatementsOnOneAddressAndWarningsWithTheirStatement) {
    CodegenHarness harness(false);
    harness.statement("CALL #ABC", 0x200, 1);
    // With a keyword past the table the statement only warns and emits no code, so 0x202 stays
    // zero.
    harness.statement("EQU 5", 0x202, 2).keyword = 46;  // beyond the mnemonic table
    harness.statement("SE V1, DT", 0x200, 3);
    run_pass_two(harness.pass, harness.queue, harness.image, harness.listing);

    const std::string warnings = warning_block("Internal data structure mismatch", "T.trn line 2\nEQU 5") +
                                 warning_block("Illegal register specified", "T.trn line 3\nSE V1, DT");
    EXPECT_EQ(harness.listing_text(),
              "-----   *INSTRUCTIONS*   -----\n\n"
              "CALL #ABC\nT.trn(1).. 200: 2ABC\n" +
                  warnings + "SE V1, DT\nT.trn(3).. 200: 5100\n");
    EXPECT_EQ(harness.console_text(), warnings);
    // SE shares address 0x200 with CALL and comes later in the queue, so its 5100 overwrites 2ABC.
    EXPECT_EQ(harness.image.at(0x200), 0x51);
    EXPECT_EQ(harness.image.at(0x201), 0x00);
    EXPECT_EQ(harness.image.at(0x202), 0x00);
    // Pass two leaves no associated statement set, so later diagnostics carry no stale Associated
    // block.
    EXPECT_EQ(harness.captured.diagnostics.associated, nullptr);
}

}  // namespace
}  // namespace tarnel::testing
