/*
 * Tests how Diagnostics formats and routes messages by capturing its console and listing and
 * comparing exact text. A message appears as a block between two 78-dash lines, plus context
 * blocks, a bell on fatal errors, a one-line form, and warning totals that obey the quiet flag.
 * The interrupt tests install a counting SIGINT handler and read the console's file descriptor
 * directly, so only bytes that have left the stdio buffer are counted.
 */
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>

#include "assembler/base/diagnostics.hpp"
#include "tests/assembler/test_support.hpp"

namespace tarnel {
namespace {

// One separator line. The offset 79 used later skips one such line plus its newline.
const std::string dashes(78, '-');

// What has reached the console's file, leaving alone what its stream still holds.
std::string written_to(std::FILE* file) {
    // pread reads from offset 0 without moving the file position or touching the FILE buffer. An
    // error (-1) or an empty file gives "".
    std::string text(4096, '\0');
    const ssize_t size = ::pread(::fileno(file), text.data(), text.size(), 0);
    text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return text;
}

// volatile sig_atomic_t so that the handler's increment is visible to the test after raise
// returns.
volatile std::sig_atomic_t interrupts_delivered = 0;
extern "C" void count_interrupt(int) { interrupts_delivered = interrupts_delivered + 1; }

// Counts SIGINT instead of ending the test, and puts back the handler and the mask afterwards.
class CountedInterrupts {
public:
    // Installs the handler with an empty mask and no flags, keeping the old action. Passing a null
    // set to sigprocmask only reads the current mask.
    CountedInterrupts() {
        interrupts_delivered = 0;
        struct sigaction action {};
        action.sa_handler = count_interrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &previous_action_);
        ::sigprocmask(SIG_SETMASK, nullptr, &previous_mask_);
    }
    // The mask is restored before the handler, so a SIGINT still pending reaches count_interrupt
    // rather than a handler that would end the test process.
    ~CountedInterrupts() {
        ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
        ::sigaction(SIGINT, &previous_action_, nullptr);
    }
    // Copies would restore the saved handler and mask twice.
    CountedInterrupts(const CountedInterrupts&) = delete;
    CountedInterrupts& operator=(const CountedInterrupts&) = delete;

private:
    struct sigaction previous_action_ {};
    sigset_t previous_mask_{};
};

// With no context set, the block is only the heading between the separators. It goes to both
// console and listing and counts one warning.
TEST(Diagnostics, WarningWithoutContextIsHeadingAndSeparators) {
    testing::Captured captured;
    report_diagnostic(captured.diagnostics, Severity::warning, "Option not recognized");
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

    // The context blocks come in a fixed order: Current, Associated, Symbol.
    report_diagnostic(diagnostics, Severity::warning, "Parameter out of range");
    EXPECT_EQ(captured.console_text(), dashes +
                                           "\nWarning: Parameter out of range\n"
                                           "Current file game.trn line 14\n  CLS \n"
                                           "Associated file defs.trn line 7\nLD V1,5 \n"
                                           "Symbol LIMIT file game.trn line 3\nLIMIT = 7 \n" +
                                           dashes + "\n");

    current.line_number = 0;  // no line being read: no Current file block
    diagnostics.symbol_position = nullptr;
    report_diagnostic(diagnostics, Severity::warning, "Parameter out of range");
    // The first block's closing separator is directly followed by the second block's opening one,
    // so find lands on that closing line and +79 skips it (78 dashes + newline), leaving the
    // second block whole.
    EXPECT_EQ(
        captured.listing_text().substr(captured.listing_text().find(dashes + "\n" + dashes) + 79),
        dashes + "\nWarning: Parameter out of range\nAssociated file defs.trn line 7\nLD V1,5 \n" + dashes + "\n");
    EXPECT_EQ(diagnostics.warning_count, 2);
}

// The bell goes only to the console, and a fatal error leaves warning_count at 0.
TEST(Diagnostics, FatalErrorRingsTheBellOnTheConsoleOnlyAndIsNotCounted) {
    testing::Captured captured;
    report_diagnostic(captured.diagnostics, Severity::fatal, "Too many nested conditions");
    const std::string block = dashes + "\nFatal error: Too many nested conditions\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(), "\a" + block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.diagnostics.warning_count, 0);
}

TEST(Diagnostics, BeforeTheListingIsOpenOnlyTheConsoleGetsTheBlock) {
    testing::Captured captured;
    // With no listing, the report still reaches the console and nothing is written anywhere else.
    captured.diagnostics.listing = nullptr;
    report_diagnostic(captured.diagnostics, Severity::fatal, "Unable to open file");
    EXPECT_EQ(captured.console_text(), "\a" + dashes + "\nFatal error: Unable to open file\n" + dashes + "\n");
    EXPECT_EQ(captured.listing_text(), "");
}

// Severity::error uses the same "Warning:" heading but raises warning_count and error_count both.
TEST(Diagnostics, ErrorLooksLikeAWarningInBlocksAndCountsAsBoth) {
    testing::Captured captured;
    report_diagnostic(captured.diagnostics, Severity::error, "No directive recognized");
    const std::string block = dashes + "\nWarning: No directive recognized\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(), block);
    EXPECT_EQ(captured.listing_text(), block);
    EXPECT_EQ(captured.diagnostics.warning_count, 1);
    EXPECT_EQ(captured.diagnostics.error_count, 1);
}

TEST(Diagnostics, OneLineFormNamesThePathTheFileWasOpenedByAndTheSeverity) {
    struct Case {
        Severity severity;
        const char* line;
    };
    // The file is named by its sixth SourcePosition field, the path it was opened by. A fatal
    // error is shown as "error" in this form.
    const Case cases[] = {
        {Severity::warning, "sub/Gfx.trn:3: warning: Parameter out of range\n"},
        {Severity::error, "sub/Gfx.trn:3: error: Parameter out of range\n"},
        {Severity::fatal, "sub/Gfx.trn:3: error: Parameter out of range\n"},
    };
    for (const Case& c : cases) {
        testing::Captured captured;
        captured.diagnostics.one_line = true;
        const SourcePosition included{3, "gfx.trn", "LD V1,300 ", 0, 0x200, "sub/Gfx.trn"};
        captured.diagnostics.associated = &included;
        report_diagnostic(captured.diagnostics, c.severity, "Parameter out of range");
        EXPECT_EQ(captured.console_text(), c.line);
        // The listing keeps the block form and the name the file is shown by.
        EXPECT_NE(captured.listing_text().find("Associated file gfx.trn line 3\n"), std::string::npos);
    }
}

TEST(Diagnostics, TotalsGoToConsoleAndListingWithTheErrorsWhenThereAreAny) {
    struct Case {
        std::uint32_t warnings;
        std::uint32_t errors;
        bool quiet;
        const char* console;
        const char* listing;
    };
    // Quiet suppresses the console total only when there are no warnings and no errors. The
    // listing always gets the total, and the errors line appears only when error_count > 0.
    const Case cases[] = {
        {0, 0, false, "Total number of warnings: 0\n", "Total number of warnings: 0\n"},
        {3, 0, false, "Total number of warnings: 3\n", "Total number of warnings: 3\n"},
        {3, 2, false, "Total number of warnings: 3\nTarget not written, errors: 2\n",
         "Total number of warnings: 3\nTarget not written, errors: 2\n"},
        {0, 0, true, "", "Total number of warnings: 0\n"},
        {1, 0, true, "Total number of warnings: 1\n", "Total number of warnings: 1\n"},
        {1, 1, true, "Total number of warnings: 1\nTarget not written, errors: 1\n",
         "Total number of warnings: 1\nTarget not written, errors: 1\n"},
    };
    for (const Case& c : cases) {
        testing::Captured captured;
        captured.diagnostics.warning_count = c.warnings;
        captured.diagnostics.error_count = c.errors;
        captured.diagnostics.quiet = c.quiet;
        report_warning_total(captured.diagnostics);
        EXPECT_EQ(captured.console_text(), c.console) << c.warnings << " " << c.errors << " " << c.quiet;
        EXPECT_EQ(captured.listing_text(), c.listing) << c.warnings << " " << c.errors << " " << c.quiet;
    }
}

TEST(Diagnostics, WaitingConsoleTextGoesOutBeforeTheNextConsoleLineAndHoldsInterruptsUntilThen) {
    CountedInterrupts interrupts;
    testing::Captured captured;
    Diagnostics& diagnostics = captured.diagnostics;
    // Full buffering keeps console text in the stdio buffer, so written_to shows only what
    // Diagnostics actually flushed.
    std::setvbuf(diagnostics.console, nullptr, _IOFBF, 4096);
    const std::string block = dashes + "\nWarning: Label not used\n" + dashes + "\n";

    // Without leave to wait, each diagnostic is out when it returns.
    report_diagnostic(diagnostics, Severity::warning, "Label not used");
    // Without console_may_wait, the block reached the file even though the stream is fully
    // buffered.
    EXPECT_EQ(written_to(diagnostics.console), block);

    diagnostics.console_may_wait = true;
    report_diagnostic(diagnostics, Severity::warning, "Label not used");
    // With console_may_wait, the second block and this newline stay buffered, and the raised
    // SIGINT is held: the counter stays 0.
    put_to_console(diagnostics, "\n");
    std::raise(SIGINT);
    EXPECT_EQ(written_to(diagnostics.console), block);
    EXPECT_EQ(interrupts_delivered, 0);

    // The next console line first flushes the waiting text and then releases the held interrupt,
    // which is delivered once. The listing gets only the two blocks, not the console-only lines.
    print_progress(diagnostics, "Done reading\n\n");
    EXPECT_EQ(written_to(diagnostics.console), block + block + "\nDone reading\n\n");
    EXPECT_EQ(interrupts_delivered, 1);
    EXPECT_EQ(captured.listing_text(), block + block);
}

// The caller blocked SIGINT before the console waited. Flushing must leave it blocked, so delivery
// happens only at the test's own unblock.
TEST(Diagnostics, AnInterruptBlockedBeforeTheConsoleWaitedStaysBlockedAfterwards) {
    CountedInterrupts interrupts;
    testing::Captured captured;
    captured.diagnostics.console_may_wait = true;
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::sigprocmask(SIG_BLOCK, &interrupt, nullptr);

    report_diagnostic(captured.diagnostics, Severity::warning, "Label not used");
    std::raise(SIGINT);
    EXPECT_TRUE(flush_console(captured.diagnostics));
    EXPECT_EQ(interrupts_delivered, 0);
    ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    EXPECT_EQ(interrupts_delivered, 1);
}

}  // namespace
}  // namespace tarnel
