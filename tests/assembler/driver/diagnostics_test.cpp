/*
 * Checks report_diagnostic and report_warning_total. Each diagnostic is a block framed by 78-dash
 * rules, with a heading naming a warning or a fatal error, followed by blocks for the current
 * line, the associated statement and the current symbol while each is set. Console and listing get
 * the same block, except that the console alone gets a bell before a fatal error. Nothing goes to
 * the listing while list_file is null. Warnings are counted and fatal errors are not.
 */
#include <gtest/gtest.h>

#include "driver/diagnostics.hpp"
#include "test_support.hpp"

namespace tarnel {
namespace {

const std::string dashes(78, '-');

TEST(Diagnostics, WarningWithoutContextIsHeadingAndSeparators) {
    testing::CapturedRun captured;
    report_diagnostic(captured.run, false, "Option not recognized");
    const std::string block = dashes + "\nWarning: Option not recognized\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(), block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.run.warning_count, 1);
}

TEST(Diagnostics, EachContextBlockAppearsWhileItIsSet) {
    testing::CapturedRun captured;
    tarnel::Run& run = captured.run;
    // The current line's text is printed as stored, with its leading and trailing blanks.
    run.current_position = {14, "game.trn", "  CLS ", 0xFF, 0x204};
    const SourcePosition statement{7, "defs.trn", "LD V1,5 ", 0, 0x300};
    run.associated_position = &statement;
    Symbol symbol;
    symbol.name = "LIMIT";
    symbol.position = {3, "game.trn", "LIMIT = 7 ", 0, 0x200};
    run.current_symbol = &symbol;

    // The context blocks follow in the order current line, associated statement, symbol, and each
    // gives a file, a line and its text.
    report_diagnostic(run, false, "Parameter out of range");
    EXPECT_EQ(captured.console_text(), dashes + "\nWarning: Parameter out of range\n"
                                                "Current file game.trn line 14\n  CLS \n"
                                                "Associated file defs.trn line 7\nLD V1,5 \n"
                                                "Symbol LIMIT file game.trn line 3\nLIMIT = 7 \n" +
                                           dashes + "\n");

    run.current_position.line_number = 0;  // no line being read: no Current file block
    run.current_symbol = nullptr;
    report_diagnostic(run, false, "Parameter out of range");
    // The listing holds both blocks. The search finds the first block's closing rule followed by
    // the second block's opening rule, and skipping 79 characters, that rule and its newline,
    // leaves only the second block.
    EXPECT_EQ(captured.listing_text().substr(captured.listing_text().find(dashes + "\n" + dashes) + 79),
              dashes + "\nWarning: Parameter out of range\nAssociated file defs.trn line 7\nLD V1,5 \n" + dashes +
                  "\n");
    EXPECT_EQ(run.warning_count, 2);
}

TEST(Diagnostics, FatalErrorRingsTheBellOnTheConsoleOnlyAndIsNotCounted) {
    testing::CapturedRun captured;
    report_diagnostic(captured.run, true, "Too many nested conditions");
    const std::string block = dashes + "\nFatal error: Too many nested conditions\n" + dashes + "\n";
    // Only the console gets the bell, and it comes before the opening rule.
    EXPECT_EQ(captured.console_text(), "\a" + block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.run.warning_count, 0);
}

TEST(Diagnostics, BeforeTheListingIsOpenOnlyTheConsoleGetsTheBlock) {
    testing::CapturedRun captured;
    // A null list_file stands for a listing not yet opened.
    captured.run.list_file = nullptr;
    report_diagnostic(captured.run, true, "Unable to open file");
    EXPECT_EQ(captured.console_text(), "\a" + dashes + "\nFatal error: Unable to open file\n" + dashes + "\n");
    EXPECT_EQ(captured.listing_text(), "");
}

TEST(Diagnostics, WarningTotalGoesToConsoleAndListing) {
    testing::CapturedRun captured;
    captured.run.warning_count = 3;
    report_warning_total(captured.run);
    EXPECT_EQ(captured.console_text(), "Total number of warnings: 3\n");
    EXPECT_EQ(captured.listing_text(), "Total number of warnings: 3\n");
}

}  // namespace
}  // namespace tarnel
