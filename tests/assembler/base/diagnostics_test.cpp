#include <gtest/gtest.h>

#include "base/diagnostics.hpp"
#include "test_support.hpp"

namespace tarnel {
namespace {

const std::string dashes(78, '-');

TEST(Diagnostics, WarningWithoutContextIsHeadingAndSeparators) {
    testing::Captured captured;
    report_diagnostic(captured.diagnostics, false, "Option not recognized");
    const std::string block = dashes + "\nWarning: Option not recognized\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(), block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.diagnostics.warning_count, 1);
}

TEST(Diagnostics, EachContextBlockAppearsWhileItIsSet) {
    testing::Captured captured;
    Diagnostics& diagnostics = captured.diagnostics;
    SourcePosition current{14, "game.trn", "  CLS ", 0xFF, 0x204};
    diagnostics.current = &current;
    const SourcePosition statement{7, "defs.trn", "LD V1,5 ", 0, 0x300};
    diagnostics.associated = &statement;
    const SourcePosition definition{3, "game.trn", "LIMIT = 7 ", 0, 0x200};
    diagnostics.symbol_name = "LIMIT";
    diagnostics.symbol_position = &definition;

    report_diagnostic(diagnostics, false, "Parameter out of range");
    EXPECT_EQ(captured.console_text(), dashes +
                                           "\nWarning: Parameter out of range\n"
                                           "Current file game.trn line 14\n  CLS \n"
                                           "Associated file defs.trn line 7\nLD V1,5 \n"
                                           "Symbol LIMIT file game.trn line 3\nLIMIT = 7 \n" +
                                           dashes + "\n");

    current.line_number = 0;  // no line being read: no Current file block
    diagnostics.symbol_position = nullptr;
    report_diagnostic(diagnostics, false, "Parameter out of range");
    EXPECT_EQ(
        captured.listing_text().substr(captured.listing_text().find(dashes + "\n" + dashes) + 79),
        dashes + "\nWarning: Parameter out of range\nAssociated file defs.trn line 7\nLD V1,5 \n" + dashes + "\n");
    EXPECT_EQ(diagnostics.warning_count, 2);
}

TEST(Diagnostics, FatalErrorRingsTheBellOnTheConsoleOnlyAndIsNotCounted) {
    testing::Captured captured;
    report_diagnostic(captured.diagnostics, true, "Too many nested conditions");
    const std::string block = dashes + "\nFatal error: Too many nested conditions\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(), "\a" + block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.diagnostics.warning_count, 0);
}

TEST(Diagnostics, BeforeTheListingIsOpenOnlyTheConsoleGetsTheBlock) {
    testing::Captured captured;
    captured.diagnostics.listing = nullptr;
    report_diagnostic(captured.diagnostics, true, "Unable to open file");
    EXPECT_EQ(captured.console_text(), "\a" + dashes + "\nFatal error: Unable to open file\n" + dashes + "\n");
    EXPECT_EQ(captured.listing_text(), "");
}

TEST(Diagnostics, WarningTotalGoesToConsoleAndListing) {
    testing::Captured captured;
    captured.diagnostics.warning_count = 3;
    report_warning_total(captured.diagnostics);
    EXPECT_EQ(captured.console_text(), "Total number of warnings: 3\n");
    EXPECT_EQ(captured.listing_text(), "Total number of warnings: 3\n");
}

}  // namespace
}  // namespace tarnel
