// The machine's instruction forms: a row per form gives the word's fixed bits, the fields its
// operands fill, the dialect whose instruction set it belongs to, the operation it performs, how
// execution goes on after it and what it reads and writes. The assembler encodes with these rows,
// the disassembler follows the flow with them, an interpreter decodes with them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "chip8/dialects.hpp"

namespace chip8 {

// One value per distinct machine operation.
enum class Operation : std::uint8_t {
    clear_screen,
    return_from_call,
    machine_call,
    jump,
    call,
    skip_if_equal_value,
    skip_if_not_equal_value,
    skip_if_equal_register,
    load_value,
    add_value,
    copy_register,
    or_register,
    and_register,
    xor_register,
    add_register,
    subtract_register,
    shift_right,
    subtract_reversed,
    shift_left,
    skip_if_not_equal_register,
    load_index,
    jump_indexed,
    random,
    draw,
    skip_if_key,
    skip_unless_key,
    read_delay,
    wait_key,
    set_delay,
    set_sound,
    add_index,
    point_small_digit,
    point_large_digit,
    store_bcd,
    store_registers,
    load_registers,
    save_flags,
    restore_flags,
    scroll_down,
    scroll_right,
    scroll_left,
    exit,
    low_resolution,
    high_resolution
};

// How execution goes on after the instruction.
enum class Flow : std::uint8_t {
    falls_through,     // to the next word
    jump,              // to the address field
    call,              // to the address field, and back to the next word on return
    return_from_call,  // to where the last call came from
    skip,              // to the next word or the one after it
    indexed_jump,      // to the address field plus V0
    exit               // the program ends
};

// What an instruction reads or writes besides the registers V0 to VF: flags of a set.
namespace resource {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t index = 1;  // the register I
inline constexpr std::uint8_t memory = 2;
inline constexpr std::uint8_t screen = 4;
inline constexpr std::uint8_t keys = 8;
inline constexpr std::uint8_t timers = 16;
}  // namespace resource

// The bits of the word an operand fills.
namespace field {
inline constexpr std::uint16_t x = 0x0F00;  // register Vx
inline constexpr std::uint16_t y = 0x00F0;  // register Vy
inline constexpr std::uint16_t byte = 0x00FF;
inline constexpr std::uint16_t nibble = 0x000F;
inline constexpr std::uint16_t address = 0x0FFF;
}  // namespace field

struct InstructionForm {
    Operation operation;
    std::uint16_t word;    // the fixed bits; the fields fill the rest
    std::uint16_t fields;  // the bits the operands fill
    Flow flow;
    std::uint8_t reads;                            // resource flags
    std::uint8_t writes;                           // resource flags
    std::optional<Dialect> dialect{};              // whose instruction set it is in; none: every dialect's
    std::uint8_t highest_x = 15;                   // the last register the x field takes
    std::optional<Dialect> zero_height_dialect{};  // a height of 0 (the 16 x 16 sprite) is in this set
};

// The tables below keep one row to a line, as their columns read best.
// clang-format off
namespace rows {
using enum Operation;
constexpr Flow next = Flow::falls_through;
using namespace resource;
using namespace field;
constexpr std::uint8_t I = index;
inline constexpr InstructionForm all[] = {
    {clear_screen,               0x00E0, 0,              next,                   none,                screen},
    {return_from_call,           0x00EE, 0,              Flow::return_from_call, none,                none},
    {machine_call,               0x0000, address,        next,                   none,                none,   Dialect::chip8},
    {Operation::jump,            0x1000, address,        Flow::jump,             none,                none},
    {Operation::call,            0x2000, address,        Flow::call,             none,                none},
    {skip_if_equal_value,        0x3000, x | byte,       Flow::skip,             none,                none},
    {skip_if_not_equal_value,    0x4000, x | byte,       Flow::skip,             none,                none},
    {skip_if_equal_register,     0x5000, x | y,          Flow::skip,             none,                none},
    {load_value,                 0x6000, x | byte,       next,                   none,                none},
    {add_value,                  0x7000, x | byte,       next,                   none,                none},
    {copy_register,              0x8000, x | y,          next,                   none,                none},
    {or_register,                0x8001, x | y,          next,                   none,                none},
    {and_register,               0x8002, x | y,          next,                   none,                none},
    {xor_register,               0x8003, x | y,          next,                   none,                none},
    {add_register,               0x8004, x | y,          next,                   none,                none},
    {subtract_register,          0x8005, x | y,          next,                   none,                none},
    {shift_right,                0x8006, x | y,          next,                   none,                none},
    {subtract_reversed,          0x8007, x | y,          next,                   none,                none},
    {shift_left,                 0x800E, x | y,          next,                   none,                none},
    {skip_if_not_equal_register, 0x9000, x | y,          Flow::skip,             none,                none},
    {load_index,                 0xA000, address,        next,                   none,                I},
    {jump_indexed,               0xB000, address,        Flow::indexed_jump,     none,                none},
    {random,                     0xC000, x | byte,       next,                   none,                none},
    {draw,                       0xD000, x | y | nibble, next,                   I | memory | screen, screen, {},               15, Dialect::schip10},
    {skip_if_key,                0xE09E, x,              Flow::skip,             keys,                none},
    {skip_unless_key,            0xE0A1, x,              Flow::skip,             keys,                none},
    {read_delay,                 0xF007, x,              next,                   timers,              none},
    {wait_key,                   0xF00A, x,              next,                   keys,                none},
    {set_delay,                  0xF015, x,              next,                   none,                timers},
    {set_sound,                  0xF018, x,              next,                   none,                timers},
    {add_index,                  0xF01E, x,              next,                   I,                   I},
    {point_small_digit,          0xF029, x,              next,                   none,                I,      Dialect::chip48},
    {point_small_digit,          0xF029, x,              next,                   none,                I,      Dialect::schip10},
    {point_large_digit,          0xF030, x,              next,                   none,                I,      Dialect::schip10},
    {store_bcd,                  0xF033, x,              next,                   I,                   memory},
    {store_registers,            0xF055, x,              next,                   I,                   memory},
    {load_registers,             0xF065, x,              next,                   I | memory,          none},
    {save_flags,                 0xF075, x,              next,                   none,                none,   Dialect::schip10, 7},
    {restore_flags,              0xF085, x,              next,                   none,                none,   Dialect::schip10, 7},
    {scroll_down,                0x00C0, nibble,         next,                   screen,              screen, Dialect::schip11},
    {scroll_right,               0x00FB, 0,              next,                   screen,              screen, Dialect::schip11},
    {scroll_left,                0x00FC, 0,              next,                   screen,              screen, Dialect::schip11},
    {Operation::exit,            0x00FD, 0,              Flow::exit,             none,                none,   Dialect::schip10},
    {low_resolution,             0x00FE, 0,              next,                   none,                screen, Dialect::schip10},
    {high_resolution,            0x00FF, 0,              next,                   none,                screen, Dialect::schip10},
};
}  // namespace rows
inline constexpr auto& instruction_forms = rows::all;
// clang-format on

// The form of an operation, found while compiling; for an operation with forms in several
// instruction sets, the one in that dialect's set.
consteval const InstructionForm* form_of(Operation operation, std::optional<Dialect> dialect = std::nullopt) {
    std::size_t found = std::size(instruction_forms);
    for (std::size_t row = 0; row < std::size(instruction_forms); ++row)
        if (instruction_forms[row].operation == operation && (!dialect || instruction_forms[row].dialect == dialect)) {
            if (found != std::size(instruction_forms))
                throw std::logic_error("the operation has more than one form: name the dialect");
            found = row;
        }
    if (found == std::size(instruction_forms)) throw std::logic_error("no such form");
    return &instruction_forms[found];
}

// How many bits of the word the form fixes: the more, the more its own the word is.
constexpr int fixed_bits(const InstructionForm& form) {
    return std::popcount(static_cast<std::uint16_t>(~form.fields));
}

// Whether the form encodes the word: the fixed bits match, and the x field names a register it takes.
constexpr bool encodes(const InstructionForm& form, std::uint16_t word) {
    if ((word & static_cast<std::uint16_t>(~form.fields)) != form.word) return false;
    return (form.fields & field::x) != field::x || ((word & field::x) >> 8) <= form.highest_x;
}

// Whether the word in this form is outside the dialect's instruction sets, so that the assembler
// warns about it there: the form, or its height of 0, belongs to a set the dialect does not take.
constexpr bool outside_dialect(const InstructionForm& form, std::uint16_t word, Dialect dialect) {
    if (form.dialect && !takes(dialect, *form.dialect)) return true;
    return form.zero_height_dialect && (word & field::nibble) == 0 && !takes(dialect, *form.zero_height_dialect);
}

// The form the word is written in under the dialect: of the forms that encode it, those with the
// most fixed bits are its own (00E0 is CLS; SYS #0E0 encodes it too); the first own form inside
// the dialect, else the first form inside it (SYS #0FD under CHIP-8); none when there is none.
const InstructionForm* form_under(std::uint16_t word, Dialect dialect);

// The operation of the form the word is written in under the dialect.
std::optional<Operation> operation_under(std::uint16_t word, Dialect dialect);

}  // namespace chip8
