// The operation a word is written as under each dialect: its own forms first, a form outside the
// dialect never.
#include "chip8/instruction_forms.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace chip8::testing {
namespace {

struct WordCase {
    std::uint16_t word;
    Dialect dialect;
    std::optional<Operation> operation;
};

TEST(InstructionForms, OperationUnderEachDialect) {
    using enum Operation;
    constexpr std::optional<Operation> no_form;
    const WordCase cases[] = {
        {0x00FF, Dialect::chip8, machine_call},  // SYS #0FF: HIGH is not CHIP-8's
        {0x00FF, Dialect::chip48, no_form},      // CHIP-48 has neither SYS nor HIGH
        {0x00FF, Dialect::schip10, high_resolution},
        {0x00FF, Dialect::schip11, high_resolution},
        {0x00FD, Dialect::chip8, machine_call},
        {0x00FD, Dialect::schip10, exit},
        {0x00C5, Dialect::chip8, machine_call},
        {0x00C5, Dialect::schip10, no_form},  // scrolling down came with V1.1
        {0x00C5, Dialect::schip11, scroll_down},
        {0x00E0, Dialect::chip48, clear_screen},
        {0x0123, Dialect::chip8, machine_call},
        {0x0123, Dialect::chip48, no_form},
        {0xD125, Dialect::chip8, draw},
        {0xD120, Dialect::chip8, no_form},  // the 16 x 16 sprite is Super Chip-48's
        {0xD120, Dialect::chip48, no_form},
        {0xD120, Dialect::schip10, draw},
        {0xF229, Dialect::chip8, point_small_digit},  // CHIP-8 takes CHIP-48's LD F
        {0xF229, Dialect::chip48, point_small_digit},
        {0xF229, Dialect::schip11, point_small_digit},  // as LD LF
        {0xF730, Dialect::chip8, no_form},
        {0xF730, Dialect::schip11, point_large_digit},
        {0xF775, Dialect::schip10, save_flags},
        {0xF875, Dialect::schip10, no_form},  // only V0 to V7 are saved
        {0xF785, Dialect::schip11, restore_flags},
        {0x5121, Dialect::chip8, no_form},
        {0x5120, Dialect::chip48, skip_if_equal_register},
        {0x8AB6, Dialect::chip48, shift_right},
        {0x8ABE, Dialect::chip48, shift_left},
        {0x8AB8, Dialect::chip48, no_form},
        {0xBABC, Dialect::chip8, jump_indexed},
        {0xE1A1, Dialect::chip8, skip_unless_key},
        {0xE1A2, Dialect::chip8, no_form},
        {0xFA0A, Dialect::schip11, wait_key},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(operation_under(c.word, c.dialect), c.operation)
            << std::hex << c.word << " under " << dialect_row(c.dialect).name;
}

}  // namespace
}  // namespace chip8::testing
