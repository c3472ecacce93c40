/*
 * Checks evaluate_expression, which parses an expression text against the symbol table at a source
 * position and gives a value and a success flag. On failure, the value holds what was computed
 * before the fault: 1 2 gives 1, and 5+1/0 gives 5. The fixture defines X, a pending PEND and a
 * 32-character name. The parameter cases cover operator binding, wrap, number bases, characters,
 * the location and names, and two fixture tests cover pending symbols and references.
 */
#include "assembler/symbols/evaluator.hpp"

#include <cstdint>
#include <string>

#include "tests/assembler/symbols/symbols_fixture.hpp"

namespace tarnel::symbols_test {
namespace {

constexpr const char* game = "GAME.TRN";

struct Case {
    std::string text;
    bool ok;
    std::int32_t value;
};

// Lets the test runner name a failing case by its text.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class EvaluatorTest : public SymbolsTest, public ::testing::WithParamInterface<Case> {
protected:
    EvaluatorTest() {
        define("X", 5, {3, game, "X = 5 ", 0xFF, 0x200});
        // The last argument gives PEND pending text, so uses of PEND yield its stored 0x210 but
        // fail.
        define("PEND", 0x210, {4, game, "PEND EQU X ", 0xFF, 0x210}, "X");
        define("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 7, {5, game, "", 0xFF, 0x212});
    }
    Evaluation evaluate(std::string_view text) { return evaluate_expression(pool, tables.symbols, text, where); }

    SourcePosition where{9, game, "", 0, 0x204};
};

TEST_P(EvaluatorTest, GivesValueAndSuccess) {
    const Case& c = GetParam();
    const Evaluation result = evaluate(c.text);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.value, c.value);
}

// Blank text, control or high characters alone, unmatched parentheses and trailing operators all
// fail.
INSTANTIATE_TEST_SUITE_P(EmptyAndLeftOver, EvaluatorTest,
                         ::testing::Values(Case{"", false, 0}, Case{"   ", false, 0}, Case{"\t\x01\x7F\xFF", false, 0},
                                           Case{"1 2", false, 1}, Case{"(1", false, 1}, Case{"1)", false, 1},
                                           Case{"()", false, 0}, Case{"(1 2)", false, 1}, Case{"1+", false, 1},
                                           Case{"X X", false, 5}));

INSTANTIATE_TEST_SUITE_P(Precedence, EvaluatorTest,
                         ::testing::Values(Case{"1 + 2 * 3", true, 7}, Case{"(1 + 2) * 3", true, 9},
                                           Case{"7 \\ 2 * 3", true, 1}, Case{"7 / 2 * 3", true, 9},
                                           Case{"1+2%2", true, 1}, Case{"6&3+1", true, 4}, Case{"1|2^3&4", true, 0},
                                           Case{"2+3*4!2", true, 50}, Case{"10-2-3", true, 5},
                                           Case{"100/10/2", true, 5},
                                           Case{"1\x80+\x7F"
                                                "2",
                                                true, 3}));

// ! and the shifts < and > group from the left: 2!3!2 is 8!2, that is 64, and 1<2<3 is 4<3, that
// is 32. A prefix binds tighter than !, so -2!2 is 4, but two prefixes in a row fail. Powers wrap
// modulo 2^32, and a negative exponent gives 1.
INSTANTIATE_TEST_SUITE_P(
    PrefixPowerShift, EvaluatorTest,
    ::testing::Values(Case{"2!3!2", true, 64}, Case{"1<2<3", true, 32}, Case{"-2!2", true, 4}, Case{"2 * -3", true, -6},
                      Case{"--3", false, 0}, Case{"~~3", false, -1}, Case{"-(-3)", true, 3}, Case{"+5", true, 5},
                      Case{"~0", true, -1}, Case{"-#80000000", true, INT32_MIN}, Case{"0!0", true, 1},
                      Case{"2!32", true, 0}, Case{"2!31", true, INT32_MIN}, Case{"2!-5", true, 1},
                      // 3 has order 2^30 modulo 2^32, so 3^(2^31 - 1) is the inverse of 3, 0xAAAAAAAB.
                      Case{"3!#7FFFFFFF", true, -1431655765}, Case{"-1!#7FFFFFFF", true, -1}, Case{"-1>1", true, -1},
                      Case{"#80000000>31", true, -1}, Case{"-8>2", true, -2}, Case{"-1>255", true, -1},
                      Case{"1>40", true, 0}, Case{"1<32", true, 0}, Case{"1<256", true, 1}, Case{"1<-1", true, 0},
                      Case{"#40000000<1", true, INT32_MIN}, Case{"-1<1", true, -2}));

// Division and remainder truncate toward zero: -7/2 is -3 and -7%2 is -1. A zero divisor fails.
// Results wrap to 32 bits without trapping: 99999999999 less 23 times 2^32 is 1215752191.
INSTANTIATE_TEST_SUITE_P(DivisionAndWrap, EvaluatorTest,
                         ::testing::Values(Case{"-7/2", true, -3}, Case{"-7%2", true, -1}, Case{"7%-2", true, 1},
                                           Case{"7\\-2", true, -3}, Case{"1/0", false, 0}, Case{"1\\0", false, 0},
                                           Case{"1%0", false, 0}, Case{"5+1/0", false, 5}, Case{"1/", false, 0},
                                           Case{"#80000000/-1", true, INT32_MIN},
                                           Case{"#80000000\\-1", true, INT32_MIN}, Case{"#80000000%-1", true, 0},
                                           Case{"#7FFFFFFF+1", true, INT32_MIN}, Case{"#10000*#10000", true, 0},
                                           Case{"#FFFFFFFF", true, -1}, Case{"#100000000", true, 0},
                                           Case{"99999999999", true, 1215752191}));

// A prefix $ reads binary, @ octal and # hexadecimal in capitals only. A dot counts as a zero
// digit, so $1.1 is binary 101, that is 5, and 1.5 is 105. A number followed by other characters
// fails with its value so far, as 9A gives 9.
INSTANTIATE_TEST_SUITE_P(Numbers, EvaluatorTest,
                         ::testing::Values(Case{"$2", false, 0}, Case{"@8", false, 0}, Case{"9A", false, 9},
                                           Case{"#G", false, 0}, Case{"#ff", false, 0}, Case{"#", false, 0},
                                           Case{"$1.1", true, 5}, Case{"#.", true, 0}, Case{"1.5", true, 105},
                                           Case{"$11..1.11", true, 203}, Case{"$1..1", true, 9}, Case{"#FF", true, 255},
                                           Case{"@17", true, 15}, Case{"12#4", false, 12},
                                           // Tokens longer than 34 characters are held whole and every digit counts.
                                           Case{std::string(40, '0') + "42", true, 42},
                                           Case{std::string("#").append(40, '0').append("1"), true, 1}));

// A leading double quote gives the next character's code without folding, so "a+1 is 97+1, that is
// 98. ? gives the position's address. A leading _ or a trailing : on a name is ignored, and an
// unknown or pending name fails.
INSTANTIATE_TEST_SUITE_P(CharactersLocationNames, EvaluatorTest,
                         ::testing::Values(Case{"\"A", true, 65}, Case{"\"AB", false, 65}, Case{"\"", false, 0},
                                           Case{"\" ", false, 0}, Case{"\"a+1", true, 98}, Case{"?", true, 0x204},
                                           Case{"?+2", true, 0x206}, Case{"??", false, 0}, Case{"X", true, 5},
                                           Case{"_X", true, 5}, Case{"X:", true, 5}, Case{"(X+1)*2", true, 12},
                                           Case{"UNKNOWN+1", false, 1}, Case{"PEND", false, 0x210},
                                           Case{"PEND+1", false, 0x211},
                                           // Names compare on their first 32 characters.
                                           Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true, 7}));

// The name fails while pending_text is set and yields the stored value once it is cleared.
TEST_F(SymbolsTest, PendingNameIsKnownOnceResolved) {
    const SourcePosition where{9, "GAME.TRN", "", 0, 0x204};
    Symbol& pending = define("PEND", 0x210, where, "4");
    EXPECT_EQ(evaluate_expression(pool, tables.symbols, "PEND", where).ok, false);
    pending.value = 4;
    pending.pending_text = nullptr;
    const Evaluation result = evaluate_expression(pool, tables.symbols, "PEND", where);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.value, 4);
}

// Three uses of X on one flagged line make one reference entry, while Y, used at a position with
// flag 0, gets none.
TEST_F(SymbolsTest, NamesAreReferencedAtThePositionOnlyWithItsFlagSet) {
    const char* file = "GAME.TRN";
    Symbol& x = define("X", 5, {1, file, "", 0xFF, 0x200});
    Symbol& y = define("Y", 6, {2, file, "", 0xFF, 0x202});

    evaluate_expression(pool, tables.symbols, "X+_X*X:", {7, file, "LD V0, X+_X*X: ", 0xFF, 0x210});
    evaluate_expression(pool, tables.symbols, "Y", {8, file, "LD V1, Y ", 0, 0x212});

    ASSERT_NE(x.references, nullptr);
    EXPECT_EQ(x.references->position.line_number, 7);
    EXPECT_STREQ(x.references->position.line_text, "LD V0, X+_X*X: ");
    EXPECT_EQ(x.references->next, nullptr);  // three uses on one line, one entry
    EXPECT_EQ(y.references, nullptr);
}

}  // namespace
}  // namespace tarnel::symbols_test
