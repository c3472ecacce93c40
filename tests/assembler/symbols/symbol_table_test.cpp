/*
 * Tests the symbol table's core operations. make_symbol_key turns a written name into its key,
 * define_symbol creates or redefines an entry, and lookup_symbol reads a value and tells whether
 * it is final. add_symbol_reference keeps each symbol's reference list sorted. The tests use the
 * fixture's pool and tables directly; the last one checks the mnemonic and register indexes that
 * define_keywords fills.
 */
#include "assembler/symbols/symbol_table.hpp"

#include <string>
#include <vector>

#include "assembler/symbols/instruction_table.hpp"
#include "tests/assembler/symbols/symbols_fixture.hpp"

namespace tarnel::symbols_test {
namespace {

struct KeyCase {
    std::string name;
    std::string key;
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

// The expected keys show the order of the steps: one leading underscore goes before the cut at 32
// characters, and one trailing colon goes after it. So "_" plus letters32 plus "6" loses the
// underscore and then the 6. The first 31 letters plus ":Z" are cut to 31 letters and a colon, and
// the colon is then dropped.
TEST_P(KeyTest, DropsOneUnderscoreAndOneColonAndCutsAt32) {
    EXPECT_EQ(make_symbol_key(GetParam().name), GetParam().key);
}

// Exactly 32 characters, the longest key.
const std::string letters32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

INSTANTIATE_TEST_SUITE_P(Names, KeyTest,
                         ::testing::Values(KeyCase{"LOOP", "LOOP"}, KeyCase{"_LOOP", "LOOP"}, KeyCase{"LOOP:", "LOOP"},
                                           KeyCase{"_LOOP:", "LOOP"}, KeyCase{"__X", "_X"}, KeyCase{"X::", "X:"},
                                           KeyCase{"_", ""}, KeyCase{":", ""}, KeyCase{"_:", ""}, KeyCase{"", ""},
                                           KeyCase{letters32 + "6789ABCD", letters32},
                                           KeyCase{"_" + letters32 + "6", letters32},
                                           KeyCase{letters32 + ":", letters32},
                                           KeyCase{letters32.substr(0, 31) + ":Z", letters32.substr(0, 31)}));

TEST_F(SymbolsTest, RedefinitionReplacesValueAndPositionAndKeepsReferences) {
    const char* file = "GAME.TRN";
    const SourcePosition first{3, file, "X: ", 0xFF, 0x200};
    const SourcePosition use{1, file, "", 0xFF, 0};
    const SourcePosition again{9, file, "X = 7 ", 0xFF, 0x230};
    const SourcePosition quiet{12, file, "", 0, 0x240};

    // The name is stored as its key, so "_X:" becomes X. The last argument is the USEDON setting,
    // off here.
    const Definition created = define_symbol(pool, tables.symbols, "_X:", 1, &first, false);
    EXPECT_TRUE(created.created);
    Symbol& x = *created.symbol;
    EXPECT_STREQ(x.name, "X");
    EXPECT_EQ(x.references, nullptr);  // a first definition is no reference
    // Marks X pending so that the redefinition can be seen to clear it.
    x.pending_text = "2";
    add_symbol_reference(pool, &use, x);

    const Definition redefined = define_symbol(pool, tables.symbols, "X", 7, &again, false);
    EXPECT_FALSE(redefined.created);
    EXPECT_EQ(redefined.symbol, &x);
    EXPECT_EQ(x.value, 7);
    EXPECT_EQ(x.pending_text, nullptr);
    EXPECT_EQ(x.position.line_number, 9);
    EXPECT_EQ(x.position.location, 0x230);
    ASSERT_NE(x.references, nullptr);
    EXPECT_EQ(x.references->position.line_number, 1);
    ASSERT_NE(x.references->next, nullptr);
    EXPECT_EQ(x.references->next->position.line_number, 9);  // redefined with cross-referencing on

    // quiet has 0 in that field, so this redefinition adds no reference.
    EXPECT_FALSE(define_symbol(pool, tables.symbols, "X", 8, &quiet, false).created);
    EXPECT_EQ(x.references->next->next, nullptr);  // cross-referencing off: no entry
    EXPECT_EQ(diagnostics.warning_count, 0);       // define_symbol itself reports nothing
}

TEST_F(SymbolsTest, LookupHandsBackPendingValueAndEmptyKeySortsFirst) {
    const SourcePosition where{2, "GAME.TRN", "", 0, 0x204};
    define("M", 0x204, where, "9");
    // A name of just "_" has the empty key, which sorts before every other key. letters32,
    // starting with A, then precedes M.
    define("_", 3, where);
    define(letters32, 4, where);
    std::vector<std::string> order;
    for_each_in_key_order(tables.symbols, [&order](Symbol& symbol) { order.emplace_back(symbol.name); });
    EXPECT_EQ(order, (std::vector<std::string>{"", letters32, "M"}));

    std::int32_t value = -5;
    // M still has pending text, so lookup returns false but hands back its current value, the
    // location 0x204.
    EXPECT_FALSE(lookup_symbol(pool, tables.symbols, "M", nullptr, value));
    EXPECT_EQ(value, 0x204);
    // ":" also reduces to the empty key, so it finds the symbol defined as "_".
    EXPECT_TRUE(lookup_symbol(pool, tables.symbols, ":", nullptr, value));
    EXPECT_EQ(value, 3);
    // A longer name is cut to 32 characters and so finds letters32.
    EXPECT_TRUE(lookup_symbol(pool, tables.symbols, letters32 + "XYZ", nullptr, value));
    EXPECT_EQ(value, 4);
    // An unknown name fails and sets value to 0, overwriting the 4 left by the previous lookup.
    EXPECT_FALSE(lookup_symbol(pool, tables.symbols, "N", nullptr, value));
    EXPECT_EQ(value, 0);
}

TEST_F(SymbolsTest, UsedOnMarksOnlyNewSymbols) {
    const SourcePosition where{2, "GAME.TRN", "", 0, 0x200};
    Symbol& before = define("BEFORE", 1, where);
    tables.options.set(Option::USEDON, -1);
    Symbol& after = define("AFTER", 2, where);
    define("BEFORE", 3, where);

    EXPECT_EQ(before.references, nullptr);
    ASSERT_NE(after.references, nullptr);
    EXPECT_EQ(after.references->position.line_number, 0);  // the unprinted used marker
    EXPECT_EQ(after.references->next, nullptr);
}

TEST_F(SymbolsTest, ReferencesSortByFileThenLineAndListALineOfOneReadingOnce) {
    // Two readings of one file: equal text, separate name strings.
    const char* game = "GAME.TRN";
    const std::string game_again = game;
    const char* sprites = "SPRITES.TRN";
    const char* accented = "\xC9T\xC9.TRN";  // bytes above 0x7F sort after every letter
    Symbol symbol;
    // Eleven positions in all, counting the null one below. Repeats of one line through the same
    // name string collapse to one entry, as do the blank and null positions, which leaves eight.
    for (const SourcePosition& position : std::vector<SourcePosition>{{20, game, "", 0xFF, 0},
                                                                      {5, sprites, "", 0xFF, 0},
                                                                      {7, game, "", 0xFF, 0},
                                                                      {1, accented, "", 0xFF, 0},
                                                                      {20, game, "", 0xFF, 0},
                                                                      {20, game_again.c_str(), "", 0xFF, 0},
                                                                      {0, "", "", 0, 0},
                                                                      {3, sprites, "", 0xFF, 0},
                                                                      {7, game, "", 0xFF, 0},
                                                                      {2, accented, "", 0xFF, 0}})
        add_symbol_reference(pool, &position, symbol);
    add_symbol_reference(pool, nullptr, symbol);

    std::vector<std::pair<std::string, unsigned>> listed;
    std::vector<const char*> names;
    const SymbolReference* last = nullptr;
    for (const SymbolReference* entry = symbol.references; entry != nullptr; entry = entry->next) {
        last = entry;
        listed.emplace_back(entry->position.file_name, entry->position.line_number);
        names.push_back(entry->position.file_name);
    }
    const std::vector<std::pair<std::string, unsigned>> expected{{"", 0},
                                                                 {"GAME.TRN", 7},
                                                                 {"GAME.TRN", 20},
                                                                 {"GAME.TRN", 20},
                                                                 {"SPRITES.TRN", 3},
                                                                 {"SPRITES.TRN", 5},
                                                                 {"\xC9T\xC9.TRN", 1},
                                                                 {"\xC9T\xC9.TRN", 2}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(symbol.last_reference, last);  // kept at the tail, where the next in-order entry goes
    // Of the two line-20 entries, the one added earlier comes first.
    EXPECT_EQ(names[2], game);
    EXPECT_EQ(names[3], game_again.c_str());
}

TEST_F(SymbolsTest, KeywordIndexesFindEveryRow) {
    define_keywords(pool, tables);
    EXPECT_EQ(diagnostics.warning_count, 0);

    struct Found {
        const SymbolIndex& index;
        const char* name;
        bool ok;
        std::int32_t value;
    };
    // Mnemonic names follow the same key rules, so "CLS:" finds CLS. NOP is no keyword, so its
    // lookup fails and sets 0.
    for (const Found& c : {Found{tables.mnemonics, "=", true, 1}, Found{tables.mnemonics, ",,,,,", true, 0},
                           Found{tables.mnemonics, "CLS:", true, 6}, Found{tables.mnemonics, "XREF", true, 45},
                           Found{tables.mnemonics, "NOP", false, 0}, Found{tables.registers, "[I]", true, 26},
                           Found{tables.registers, ",,,", true, 0}, Found{tables.registers, "VF", true, 25}}) {
        std::int32_t value = -1;
        EXPECT_EQ(lookup_symbol(pool, c.index, c.name, &blank_position, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Each statement keyword's value is its row index in statement_keywords.
    for (std::uint16_t row = 0; row < std::size(statement_keywords); ++row) {
        std::int32_t value = -1;
        EXPECT_TRUE(lookup_symbol(pool, tables.mnemonics, statement_keywords[row].name, nullptr, value));
        EXPECT_EQ(value, row);
    }
}

}  // namespace
}  // namespace tarnel::symbols_test
