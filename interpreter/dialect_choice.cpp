/*
 * Picks the dialect for a program run without one. The disassembler's layout is walked statement
 * by statement, and the first two-byte code statement whose word is a Super Chip instruction
 * settles on schip11; if none is found, chip8.
 */
#include "interpreter/dialect_choice.hpp"

#include "chip8/address_space.hpp"
#include "chip8/instruction_forms.hpp"
#include "disassembler/layout.hpp"

namespace tarnel::run {
namespace {

using chip8::Operation;

bool super_chip(std::uint16_t word) {
    // Decoded under schip11 so that the Super Chip forms are recognised at all.
    const std::optional<Operation> operation = chip8::operation_under(word, chip8::Dialect::schip11);
    if (!operation) return false;
    switch (*operation) {
        // A draw counts only with height 0, the 16-row sprite: D120 does, D125 does not.
        case Operation::draw: return (word & 0xF) == 0;
        case Operation::point_large_digit:
        case Operation::save_flags:
        case Operation::restore_flags:
        case Operation::scroll_down:
        case Operation::scroll_right:
        case Operation::scroll_left:
        case Operation::exit:
        case Operation::low_resolution:
        case Operation::high_resolution: return true;
        default: return false;
    }
}

}  // namespace

DialectChoice choose_dialect(std::span<const std::uint8_t> program) {
    for (const tarnel::dis::Statement& statement : tarnel::dis::lay_out(program).statements) {
        if (!statement.code || statement.size != 2) continue;
        // Statement addresses are memory addresses, and the program sits from program_start on.
        const std::size_t offset = statement.address - chip8::program_start;
        if (super_chip(static_cast<std::uint16_t>(program[offset] << 8 | program[offset + 1])))
            return {chip8::Dialect::schip11, true};
    }
    return {chip8::Dialect::chip8, false};
}

}  // namespace tarnel::run
