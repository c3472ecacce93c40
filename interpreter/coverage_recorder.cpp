#include "interpreter/coverage_recorder.hpp"

#include <optional>

#include "chip8/instruction_forms.hpp"

namespace tarnel::run {
namespace {

constexpr unsigned large_sprite_rows = 16;

}  // namespace

void CoverageRecorder::executed(std::uint16_t address, std::uint16_t word, const Registers& before,
                                const Machine& machine) {
    if (next_ != nullptr) next_->executed(address, word, before, machine);
    coverage_.add(address, chip8::mark::executed);
    const std::optional<chip8::Operation> operation = chip8::operation_under(word, machine.dialect());
    // A word with no operation in this dialect is marked executed only.
    if (!operation) return;
    // I wraps round memory as the machine's own accesses do.
    const auto at = [&](unsigned step) { return static_cast<std::uint16_t>((before.i + step) % chip8::memory_size); };
    // Loads and stores cover V0 to VX, X+1 bytes: F265 touches I, I+1 and I+2.
    const unsigned registers = (word >> 8 & 0xF) + 1;
    switch (*operation) {
        case chip8::Operation::draw: {
            // A 16 by 16 sprite has two bytes a row in high resolution, one in low.
            const unsigned height = word & 0xF;
            // Height 0 is a 16-row sprite: 16 bytes in low resolution, 32 in high.
            const unsigned bytes = height != 0 ? height : large_sprite_rows * (machine.high_resolution() ? 2 : 1);
            for (unsigned step = 0; step < bytes; ++step) coverage_.add(at(step), chip8::mark::read);
            break;
        }
        case chip8::Operation::load_registers:
            for (unsigned step = 0; step < registers; ++step) coverage_.add(at(step), chip8::mark::read);
            break;
        case chip8::Operation::store_registers:
            // Each written byte keeps the address of the instruction that wrote it.
            for (unsigned step = 0; step < registers; ++step) coverage_.add_writer(at(step), address);
            break;
        case chip8::Operation::store_bcd:
            for (unsigned step = 0; step < 3; ++step) coverage_.add_writer(at(step), address);
            break;
        default: break;
    }
}

}  // namespace tarnel::run
