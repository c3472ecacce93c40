/*
 * Exercises resolve_symbols, which settles the symbols that pass one left with pending "=" text.
 * Each test defines symbols through the fixture, then runs resolve_symbols once over the table.
 * Each symbol's value is the location of its defining line, and most also get a pending text. The
 * checks cover the values reached, pending_text cleared on success and kept on failure, the
 * references made from defining lines, and the warnings written alike to console and listing.
 */
#include "assembler/symbols/resolution.hpp"

#include "tests/assembler/symbols/symbols_fixture.hpp"

namespace tarnel::symbols_test {
namespace {

constexpr const char* game = "GAME.TRN";

// A symbol without pending text is left as it was defined: its value stays 0x200, and resolution
// writes nothing and warns about nothing.
TEST_F(SymbolsTest, NothingPendingReportsNothing) {
    define("LOOP", 0x200, {1, game, "LOOP: CLS ", 0xFF, 0x200});
    resolve_symbols(pool, diagnostics, tables.symbols);
    EXPECT_EQ(tables.symbols.find("LOOP")->value, 0x200);
    EXPECT_EQ(console_text(), "");
    EXPECT_EQ(diagnostics.warning_count, 0);
}

TEST_F(SymbolsTest, ChainsResolveInAnyOrderOfDefinition) {
    // Each names the next one down the right-hand chain, so every sweep settles only the deepest.
    Symbol& a = define("A", 0x200, {1, game, "A = B+1 ", 0xFF, 0x200}, "B+1");
    Symbol& b = define("B", 0x200, {2, game, "B = C+1 ", 0xFF, 0x200}, "C+1");
    Symbol& c = define("C", 0x200, {3, game, "C = D+1 ", 0xFF, 0x200}, "D+1");
    Symbol& d = define("D", 0x200, {4, game, "D = E+1 ", 0xFF, 0x200}, "E+1");
    Symbol& e = define("E", 0x200, {5, game, "E = 1 ", 0xFF, 0x200}, "1");

    resolve_symbols(pool, diagnostics, tables.symbols);

    // Traced up from E: E = 1, D = E+1 = 2, C = 3, B = 4, A = 5, each one more than the name it
    // uses.
    for (const auto& [symbol, value] : {std::pair{&a, 5}, {&b, 4}, {&c, 3}, {&d, 2}, {&e, 1}}) {
        EXPECT_EQ(symbol->pending_text, nullptr) << symbol->name;
        EXPECT_EQ(symbol->value, value) << symbol->name;
    }
    EXPECT_EQ(console_text(), "");
}

TEST_F(SymbolsTest, LocationIsTheDefiningLinesAndReferencesAreMadeThereOnce) {
    Symbol& a = define("A", 0x204, {5, game, "A = ?+B+B ", 0xFF, 0x204}, "?+B+B");
    Symbol& b = define("B", 0x204, {6, game, "B = C ", 0xFF, 0x204}, "C");
    Symbol& c = define("C", 0x204, {7, game, "C = 1 ", 0xFF, 0x204}, "1");

    resolve_symbols(pool, diagnostics, tables.symbols);  // A is evaluated again once B has its value

    // "?" is A's own location 0x204 and B takes C's 1, so 0x204 + 1 + 1 = 0x206.
    EXPECT_EQ(a.value, 0x206);
    ASSERT_NE(b.references, nullptr);
    EXPECT_EQ(b.references->position.line_number, 5);
    EXPECT_EQ(b.references->next, nullptr);
    ASSERT_NE(c.references, nullptr);
    EXPECT_EQ(c.references->position.line_number, 6);
    EXPECT_EQ(c.references->next, nullptr);
}

TEST_F(SymbolsTest, UnresolvedSymbolsAreReportedInKeyOrderWithTheirDefiningLines) {
    Symbol& b = define("B", 0x200, {1, game, "B = A ", 0xFF, 0x200}, "A");
    Symbol& a = define("A", 0x200, {2, game, "A = B ", 0xFF, 0x200}, "B");
    Symbol& c = define("C", 0x202, {3, game, "C = UNKNOWN+1 ", 0xFF, 0x202}, "UNKNOWN+1");
    define("D", 0x202, {4, game, "D = 3 ", 0xFF, 0x202}, "3");

    resolve_symbols(pool, diagnostics, tables.symbols);

    // The warnings come in key order A, B, C although B was defined first; D resolves to 3 and is
    // not reported.
    const std::string reports = symbol_warning("Unable to evaluate parameter", "A", game, 2, "A = B ") +
                                symbol_warning("Unable to evaluate parameter", "B", game, 1, "B = A ") +
                                symbol_warning("Unable to evaluate parameter", "C", game, 3, "C = UNKNOWN+1 ");
    EXPECT_EQ(console_text(), reports);
    EXPECT_EQ(listing_text(), reports);
    EXPECT_EQ(diagnostics.warning_count, 3);
    // After the reports are written, the diagnostics hold no symbol name.
    EXPECT_EQ(diagnostics.symbol_name, nullptr);
    for (const Symbol* symbol : {&a, &b, &c}) EXPECT_NE(symbol->pending_text, nullptr) << symbol->name;
    EXPECT_EQ(c.value, 0x202);  // the location of its defining line stays
}

TEST_F(SymbolsTest, ATextWaitsForEveryPendingNameAndFailsForGoodOnAnUnknownOne) {
    Symbol& p = define("P", 0x200, {1, game, "P = Q+R ", 0xFF, 0x200}, "Q+R");
    Symbol& q = define("Q", 0x200, {2, game, "Q = R ", 0xFF, 0x200}, "R");
    Symbol& x = define("X", 0x200, {3, game, "X = R+NOWHERE ", 0xFF, 0x200}, "R+NOWHERE");
    Symbol& s = define("S", 0x200, {4, game, "S = S+1 ", 0xFF, 0x200}, "S+1");
    Symbol& r = define("R", 0x200, {5, game, "R = 2 ", 0xFF, 0x200}, "2");

    resolve_symbols(pool, diagnostics, tables.symbols);

    EXPECT_EQ(r.value, 2);
    EXPECT_EQ(q.value, 2);
    // P settles only once both Q and R have values: R = 2, Q = R = 2, P = 2+2 = 4, though R is
    // defined last.
    EXPECT_EQ(p.value, 4);
    EXPECT_EQ(p.pending_text, nullptr);
    // X still fails: R resolves, but NOWHERE is never defined. S fails because it needs its own
    // value.
    EXPECT_NE(x.pending_text, nullptr);
    EXPECT_NE(s.pending_text, nullptr);
    EXPECT_EQ(console_text(), symbol_warning("Unable to evaluate parameter", "S", game, 4, "S = S+1 ") +
                                  symbol_warning("Unable to evaluate parameter", "X", game, 3, "X = R+NOWHERE "));
}

}  // namespace
}  // namespace tarnel::symbols_test
