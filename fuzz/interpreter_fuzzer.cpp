// Runs arbitrary bytes as a program on the interpreter's machine in process, for a bounded
// number of frames, with a trace written to nowhere.
//
// The first byte chooses the dialect (its low two bits) and flips quirk switches (the others);
// the second presses and releases keys along the run; the rest is the program. The run may only
// end in one of the machine's clear stops.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "interpreter/machine.hpp"
#include "interpreter/profiles.hpp"
#include "interpreter/trace.hpp"

namespace {

constexpr unsigned frames = 12;
constexpr unsigned instructions_per_frame = 200;

constexpr std::string_view stop_reasons[] = {"unknown instruction ",    "machine code call ",
                                             "stack overflow at ",      "return with an empty stack at ",
                                             "jump outside memory to ", "instruction outside memory at "};

tarnel::run::Quirks flipped(tarnel::run::Quirks quirks, std::uint8_t bits) {
    if (bits & 0x04) quirks.shift_in_place = !quirks.shift_in_place;
    if (bits & 0x08) quirks.jump_by_x = !quirks.jump_by_x;
    if (bits & 0x10) quirks.logic_resets_vf = !quirks.logic_resets_vf;
    if (bits & 0x20) quirks.clip = !quirks.clip;
    if (bits & 0x40) quirks.count_rows = !quirks.count_rows;
    if (bits & 0x80) quirks.half_pixel_scroll = !quirks.half_pixel_scroll;
    return quirks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    const auto dialect = static_cast<chip8::Dialect>(data[0] & 3);
    const tarnel::run::Profile& profile = tarnel::run::profile_of(dialect);
    const std::span<const std::uint8_t> program(data + 2, std::min(size - 2, chip8::largest_program));
    tarnel::run::Machine machine(program, profile, flipped(profile.quirks, data[0]), data[1]);
    tarnel::run::TraceWriter trace(nowhere);
    for (unsigned frame = 0; frame < frames; ++frame) {
        machine.set_key(frame, (data[1] >> (frame % 8) & 1) != 0);
        trace.start_frame(frame);
        machine.run_frame(instructions_per_frame, frame % 2 == 0 ? &trace : nullptr);
        if (frame == frames / 2) machine.step(&trace);
    }
    if (machine.state() == tarnel::run::MachineState::stopped) {
        bool known = false;
        for (const std::string_view reason : stop_reasons) known = known || machine.stop_reason().starts_with(reason);
        if (!known) {
            std::fprintf(stderr, "an unclear stop: %s\n", machine.stop_reason().c_str());
            std::abort();
        }
    }
    return 0;
}
