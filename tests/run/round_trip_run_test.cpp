// The interpreter's round trip as a property: for random programs of every dialect's instruction
// forms, the program tarnel assembles from tarnel-dis's source runs frame for frame as the
// original bytes do: the same screen, registers, program counter and end.
//
// TARNEL_RUN_ROUND_TRIPS, set by the build, is the number of programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "disassembler/source_writer.hpp"
#include "interpreter/machine.hpp"
#include "tests/support/round_trip.hpp"

namespace tarnel::run {
namespace {

namespace dis = tarnel::dis;

constexpr unsigned frames = 8;
constexpr unsigned instructions_per_frame = 40;

TEST(RunRoundTrip, DisassembledProgramsRunLikeTheirBytes) {
    std::mt19937_64 random(18);
    dis::testing::InProcessTarnel tarnel;
    for (int trip = 0; trip < TARNEL_RUN_ROUND_TRIPS; ++trip) {
        const chip8::Dialect dialect = chip8::dialect_rows[static_cast<std::size_t>(trip) % 4].dialect;
        const std::size_t length = 2 + std::uniform_int_distribution<std::size_t>(0, 600)(random);
        const std::vector<std::uint8_t> bytes = dis::testing::random_instructions(random, length, dialect);
        const chip8::LoadedProgram loaded{chip8::FileFormat::binary, bytes, ""};
        const dis::testing::Assembly assembly = tarnel.assemble(
            dis::write_source(loaded, {"random", bytes.size(), chip8::FileFormat::binary, dialect, {}, false, {}}));
        ASSERT_EQ(assembly.status, 0) << assembly.console << dis::testing::hex_dump(bytes);

        const Profile& profile = profile_of(dialect);
        const auto seed = static_cast<std::uint32_t>(trip);
        Machine original(bytes, profile, profile.quirks, seed);
        Machine assembled(assembly.target, profile, profile.quirks, seed);
        for (unsigned frame = 0; frame < frames; ++frame) {
            original.set_key(frame, true);
            assembled.set_key(frame, true);
            original.run_frame(instructions_per_frame);
            assembled.run_frame(instructions_per_frame);
            const std::string where = "frame " + std::to_string(frame) + " of\n" + dis::testing::hex_dump(bytes);
            ASSERT_EQ(assembled.state(), original.state()) << where;
            ASSERT_EQ(assembled.stop_reason(), original.stop_reason()) << where;
            ASSERT_EQ(assembled.program_counter(), original.program_counter()) << where;
            ASSERT_EQ(assembled.registers().v, original.registers().v) << where;
            ASSERT_EQ(assembled.registers().i, original.registers().i) << where;
            ASSERT_TRUE(assembled.pixels() == original.pixels()) << where;
        }
    }
}

}  // namespace
}  // namespace tarnel::run
