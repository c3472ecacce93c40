#include "assembler/symbols/spot_evaluation.hpp"

#include "tests/assembler/symbols/symbols_fixture.hpp"

namespace tarnel::symbols_test {
namespace {

constexpr const char* game = "GAME.TRN";
const SourcePosition ds_line{20, game, "        DS SIZE ", 0xFF, 0x240};

TEST_F(SymbolsTest, PendingNamesAreEvaluatedOnTheSpotAndStayPending) {
    // A chain in the worst order, and "?" taken at each name's own line.
    Symbol& size = define("SIZE", 0x200, {1, game, "SIZE = HALF*2 ", 0xFF, 0x200}, "HALF*2");
    Symbol& half = define("HALF", 0x200, {2, game, "HALF = ?-#1FE ", 0xFF, 0x200}, "?-#1FE");

    const Evaluation result = evaluate_on_the_spot(pool, tables.symbols, "SIZE+1", ds_line);

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.value, 5);
    for (Symbol* symbol : {&size, &half}) {
        EXPECT_NE(symbol->pending_text, nullptr) << symbol->name;
        EXPECT_EQ(symbol->value, 0x200) << symbol->name;
    }
    // The operand's line references SIZE; SIZE's own line references HALF, as resolution would.
    ASSERT_NE(size.references, nullptr);
    EXPECT_EQ(size.references->position.line_number, 20u);
    ASSERT_NE(half.references, nullptr);
    EXPECT_EQ(half.references->position.line_number, 1u);
    EXPECT_EQ(half.references->next, nullptr);
}

TEST_F(SymbolsTest, FailuresOnTheSpotDeliverWhatPassOneDeliveredBefore) {
    define("LOOPA", 0x204, {1, game, "LOOPA = LOOPB ", 0xFF, 0x204}, "LOOPB");
    define("LOOPB", 0x206, {2, game, "LOOPB = LOOPA ", 0xFF, 0x206}, "LOOPA");
    define("TAIL", 0x208, {3, game, "TAIL = LOOPA+1 ", 0xFF, 0x208}, "LOOPA+1");
    define("BAD", 0x20A, {4, game, "BAD = NOWHERE ", 0xFF, 0x20A}, "NOWHERE");
    define("GOOD", 0x20C, {5, game, "GOOD = 3 ", 0xFF, 0x20C}, "3");

    const struct {
        const char* text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"LOOPA", false, 0x204},         // a cycle fails every name on it
        {"TAIL", false, 0x208},          // so does a name that needs one
        {"BAD", false, 0x20A},           // and one whose text cannot be evaluated
        {"GOOD+BAD", false, 3 + 0x20A},  // the names that do evaluate give their values
        {"GOOD*2", true, 6},
    };
    for (const auto& c : cases) {
        const Evaluation result = evaluate_on_the_spot(pool, tables.symbols, c.text, ds_line);
        EXPECT_EQ(result.ok, c.ok) << c.text;
        EXPECT_EQ(result.value, c.value) << c.text;
    }
}

TEST_F(SymbolsTest, ALongChainNeedsNoDeepRecursion) {
    // N0 = N1+1, N1 = N2+1, ..., the last = 0: each name is defined before the one it uses.
    constexpr int length = 20000;
    std::vector<std::string> names, texts;
    for (int i = 0; i < length; ++i) names.push_back("N" + std::to_string(i));
    for (int i = 0; i < length; ++i) texts.push_back(i + 1 < length ? names[i + 1] + "+1" : "0");
    for (int i = 0; i < length; ++i)
        define(names[i], 0x200, {static_cast<std::uint32_t>(i + 1), game, "", 0, 0x200}, texts[i].c_str());

    const Evaluation result = evaluate_on_the_spot(pool, tables.symbols, "N0", ds_line);

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.value, length - 1);
}

}  // namespace
}  // namespace tarnel::symbols_test
