// Words read back through the instruction table, and the dialect chosen for a program's words.
#include "disassembler/word_forms.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "chip8/instruction_forms.hpp"

namespace tarnel::dis::testing {
namespace {

TEST(WordForms, EveryWordsFormsFitWhereTheyAreKept) {
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        const WordForms forms = forms_of_word(static_cast<std::uint16_t>(word));
        ASSERT_LE(forms.count, forms.forms.size()) << std::hex << word;
        ASSERT_EQ(forms.own > 0, forms.count > 0) << std::hex << word;
    }
}

// The machine's choice of a word's form is the one the source writes it in.
TEST(WordForms, TheWrittenFormIsTheMachinesForm) {
    for (unsigned word = 0; word <= 0xFFFF; ++word)
        for (const chip8::DialectRow& row : chip8::dialect_rows) {
            const auto w = static_cast<std::uint16_t>(word);
            const std::optional<DecodedForm> written = form_under(forms_of_word(w), w, row.dialect);
            ASSERT_EQ(written ? written->form->machine : nullptr, chip8::form_under(w, row.dialect))
                << std::hex << word << " under " << row.name;
        }
}

struct DialectCase {
    std::vector<std::uint16_t> words;
    chip8::Dialect chosen;
};

TEST(WordForms, ChoosesTheFirstDialectUnderWhichTheWordsKeepTheirForms) {
    const DialectCase cases[] = {
        {{}, chip8::Dialect::chip8},
        {{0x00E0, 0x6012}, chip8::Dialect::chip8},
        {{0x0123}, chip8::Dialect::chip8},            // SYS
        {{0xF229}, chip8::Dialect::chip8},            // LD F, V2: CHIP-8 takes the CHIP-48 forms too
        {{0x00FF}, chip8::Dialect::schip10},          // HIGH, not SYS #0FF
        {{0xD120}, chip8::Dialect::schip10},          // DRW with a height of 0
        {{0xF230}, chip8::Dialect::schip10},          // LD HF, V2
        {{0x00FB, 0xF229}, chip8::Dialect::schip11},  // SCR, and LD LF, V2 for F229
        {{0xF875, 0x5121}, chip8::Dialect::chip8},    // no form at all: they count under none
        {{0x0123, 0x00FF}, chip8::Dialect::chip8},    // one miss under each but CHIP-48: the first of those
        {{0x0123, 0x00FF, 0x00FE}, chip8::Dialect::schip10},
    };
    for (const DialectCase& c : cases) {
        EXPECT_EQ(choose_dialect(c.words), c.chosen) << ::testing::PrintToString(c.words);
    }
}

}  // namespace
}  // namespace tarnel::dis::testing
