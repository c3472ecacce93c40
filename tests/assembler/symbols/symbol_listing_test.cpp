/*
 * Checks list_symbols and list_conditions, which write a table's names in key order to the listing
 * under a section header. A symbol line gives the value in three hex digits, the name and the
 * defining file and line. When XREFYES is nonzero, each printed reference follows, indented. A
 * pending symbol lists as UND. In this table only UNRES, pending and never referenced, draws an
 * "Unused symbol detected" warning, written just before its line and only while USEDYES is zero.
 * One parameterised test runs the same table under four option settings.
 */
#include "assembler/symbols/symbol_listing.hpp"

#include "assembler/base/fatal.hpp"
#include "tests/assembler/symbols/symbols_fixture.hpp"

namespace tarnel::symbols_test {
namespace {

constexpr const char* game = "GAME.TRN";
constexpr const char* include = "A.TRN";
const std::string symbols_header = "\n-----   *SYMBOLS*   -----\n\n";
const std::string conditions_header = "\n-----   *CONDITIONS*   -----\n\n";

// One option setting and what it should produce: the XREFYES and USEDYES values to set, whether
// reference lines appear, and whether the unused warning is given.
struct ListingCase {
    const char* label;
    std::int32_t xrefyes;
    std::int32_t usedyes;
    bool references_listed;
    bool unused_warned;
};

// Lets gtest name a case by its label in test names and failure messages.
void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.label; }

class SymbolListingTest : public SymbolsTest, public ::testing::WithParamInterface<ListingCase> {
protected:
    // Defined out of key order; "loop" was written in single quotes and sorts after every capital.
    void define_symbols() {
        Symbol& loop = define("LOOP", 0x21A, {12, game, "LOOP: CLS ", 0xFF, 0x21A});
        Symbol& big = define("BIG", 0x1234, {1, game, "BIG = #1234 ", 0xFF, 0x200});
        define("UNRES", 0x204, {4, game, "UNRES = NOWHERE ", 0xFF, 0x204}, "NOWHERE");
        Symbol& negative = define("NEG", -1, {2, game, "NEG = -1 ", 0xFF, 0x200});
        Symbol& top = define("TOP", 0xFFF, {3, game, "TOP = #FFF ", 0xFF, 0x200});
        define("ZERO", 0, blank_position);
        Symbol& lower = define("loop", 0x21C, {13, game, "'loop' CLS ", 0, 0x21C});

        for (const SourcePosition& position : {SourcePosition{20, game, "", 0xFF, 0},
                                               {3, include, "", 0xFF, 0},
                                               {20, game, "", 0xFF, 0},
                                               {25, game, "", 0xFF, 0},
                                               marker_position,
                                               blank_position})
            add_symbol_reference(pool, &position, loop);
        const SourcePosition line30{30, game, "", 0xFF, 0};
        add_symbol_reference(pool, &line30, big);
        add_symbol_reference(pool, &line30, negative);
        const SourcePosition line31{31, game, "", 0xFF, 0};
        add_symbol_reference(pool, &line31, top);
        // loop is referenced only by the marker, so no reference lines follow it even with XREFYES
        // on.
        add_symbol_reference(pool, &marker_position, lower);
    }
};

TEST_P(SymbolListingTest, ListsSymbolsInKeyOrderWithReferencesAndUnusedWarning) {
    const ListingCase& c = GetParam();
    define_symbols();
    tables.options.set(Option::XREFYES, c.xrefyes);
    tables.options.set(Option::USEDYES, c.usedyes);

    list_symbols(listing, diagnostics, tables.options, tables.symbols);

    const std::string warning =
        c.unused_warned ? symbol_warning("Unused symbol detected", "UNRES", game, 4, "UNRES = NOWHERE ") : "";
    const auto refs = [&](const char* lines) { return c.references_listed ? std::string(lines) : ""; };
    const std::string expected = symbols_header + "234 BIG GAME.TRN(1)\n" + refs("  GAME.TRN(30)\n") +
                                 "21A LOOP GAME.TRN(12)\n" +
                                 refs(
                                     "  A.TRN(3)\n"
                                     "  GAME.TRN(20)\n"
                                     "  GAME.TRN(25)\n") +
                                 "000 NEG GAME.TRN(2)\n" + refs("  GAME.TRN(30)\n") + "FFF TOP GAME.TRN(3)\n" +
                                 refs("  GAME.TRN(31)\n") + warning +
                                 "UND UNRES GAME.TRN(4)\n"
                                 "000 ZERO (0)\n"
                                 "21C loop GAME.TRN(13)\n";
    EXPECT_EQ(listing_text(), expected);
    EXPECT_EQ(console_text(), warning);
    EXPECT_EQ(diagnostics.warning_count, c.unused_warned ? 1 : 0);
    EXPECT_EQ(diagnostics.symbol_name, nullptr);
}

// The fourth case shows that any nonzero XREFYES, here 2, turns reference lines on. The third
// shows that USEDYES -1 suppresses the unused warning.
INSTANTIATE_TEST_SUITE_P(Options, SymbolListingTest,
                         ::testing::Values(ListingCase{"defaults", -1, 0, true, true},
                                           ListingCase{"xrefyes_off", 0, 0, false, true},
                                           ListingCase{"usedyes_on", -1, -1, true, false},
                                           ListingCase{"any_nonzero_is_on", 2, 0, true, true}));

// With no names each list writes only its header, and the conditions list still ends with a blank
// line.
TEST_F(SymbolsTest, EmptyIndexesListOnlyTheSectionHeaders) {
    const SymbolIndex empty;
    list_symbols(listing, diagnostics, tables.options, empty);
    list_conditions(listing, empty);
    EXPECT_EQ(listing_text(), symbols_header + conditions_header + "\n");
}

TEST_F(SymbolsTest, ConditionsListDefinedAndUndefinedNamesInKeyOrder) {
    define_symbol(pool, tables.conditions, "DEBUG", 1, nullptr, false);
    define_symbol(pool, tables.conditions, "TRACE", 0, nullptr, false);

    list_conditions(listing, tables.conditions);

    // Besides DEBUG and TRACE, the table holds the option names the fixture constructor defined.
    // DEBUG, defined as 1, lists as DEF, and TRACE, defined as 0, lists as UND.
    EXPECT_EQ(listing_text(), conditions_header +
                                  "DEF ALIGNON\n"
                                  "DEF CHIP48\n"
                                  "UND CHIP8\n"
                                  "DEF DEBUG\n"
                                  "UND HPASC\n"
                                  "DEF HPHEAD\n"
                                  "UND SCHIP10\n"
                                  "UND SCHIP11\n"
                                  "UND TRACE\n"
                                  "UND USEDON\n"
                                  "UND USEDYES\n"
                                  "DEF XREFON\n"
                                  "DEF XREFYES\n"
                                  "\n");
    EXPECT_EQ(console_text(), "");
}

TEST_F(SymbolsTest, FailedListingWriteIsFatal) {
    define("LOOP", 0x200, blank_position);
    // The stream is open for reading only, so writing the listing to it fails and list_symbols
    // must throw FatalError instead of returning.
    std::FILE* read_only = std::fopen("/dev/null", "r");
    ASSERT_NE(read_only, nullptr);
    try {
        list_symbols(read_only, diagnostics, tables.options, tables.symbols);
        ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "File or pipe output failed");
    }
    std::fclose(read_only);
}

}  // namespace
}  // namespace tarnel::symbols_test
