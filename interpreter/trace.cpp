/*
 * Writes one trace line per executed instruction: the frame number, the address and word in hex,
 * the instruction as disassembled text, then the registers the instruction changed. A word that
 * does not disassemble is written as "DW" and its hex. The frame number is whatever start_frame
 * last set, so it must be called before each frame's instructions run.
 */
#include "interpreter/trace.hpp"

#include <cstddef>
#include <optional>
#include <string>

#include "chip8/number_text.hpp"
#include "disassembler/instruction_text.hpp"

namespace tarnel::run {
namespace {

using chip8::hex_text;

// The changes start 24 characters after the instruction text begins, which lines them up in a
// column; longer instruction text is followed by a single space instead.
constexpr std::size_t changes_column = 24;

// Compares the registers field by field and lists those that changed in the order V0–VF, I, DT,
// ST, e.g. "V3=0A I=0204"; the result is empty when nothing changed.
std::string changes(const Registers& before, const Registers& after) {
    std::string text;
    const auto note = [&](const std::string& name, unsigned value, int digits) {
        text.append(text.empty() ? "" : " ").append(name).append("=").append(hex_text(value, digits));
    };
    for (std::size_t r = 0; r < after.v.size(); ++r)
        if (after.v[r] != before.v[r]) note(std::string{'V', "0123456789ABCDEF"[r]}, after.v[r], 2);
    if (after.i != before.i) note("I", after.i, 4);
    if (after.delay != before.delay) note("DT", after.delay, 2);
    if (after.sound != before.sound) note("ST", after.sound, 2);
    return text;
}

}  // namespace

void TraceWriter::executed(std::uint16_t address, std::uint16_t word, const Registers& before, const Machine& machine) {
    std::string line = std::to_string(frame_) + " " + hex_text(address, 4) + " " + hex_text(word, 4) + " ";
    const std::size_t source_start = line.size();
    line += tarnel::dis::instruction_text(word, machine.dialect()).value_or("DW " + hex_text(word, 4));
    const std::string changed = changes(before, machine.registers());
    if (!changed.empty()) {
        // Example: the instruction text "CLS" is 3 characters, so 21 spaces are added to reach
        // source_start + 24.
        line.append(line.size() < source_start + changes_column ? source_start + changes_column - line.size() : 1, ' ');
        line += changed;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream_);
}

}  // namespace tarnel::run
