// The round trip of a program file through tarnel-dis and back through tarnel, run in process:
// shared by the tests and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chip8/dialects.hpp"
#include "chip8/program_files.hpp"

namespace tarnel::dis::testing {

struct Assembly {
    int status = 0;
    std::string console;
    std::vector<std::uint8_t> target;  // empty when none was written
    // Status 0 and no warning.
    bool clean() const;
};

// Runs tarnel in process, with no options, on sources given as text; the target goes to a scratch
// folder of its own, removed with the object.
class InProcessTarnel {
public:
    InProcessTarnel();
    ~InProcessTarnel();
    InProcessTarnel(const InProcessTarnel&) = delete;
    InProcessTarnel& operator=(const InProcessTarnel&) = delete;

    Assembly assemble(std::string_view source);

    // The file tarnel writes in this file format for these program bytes (DB lines after ALIGN OFF).
    std::vector<std::uint8_t> program_file(std::span<const std::uint8_t> program, chip8::FileFormat format);

private:
    std::string folder_;
    std::string target_;
};

// Assembles the source tarnel-dis wrote for `file` (which it read as `loaded`, asked for
// `target`) and checks that tarnel gives back that file, or when the file format changed or tarnel
// writes such a file differently (the reader's note), the same program. Empty on success, else
// what went wrong, with tarnel's console.
std::string round_trip_failure(std::span<const std::uint8_t> file, const chip8::LoadedProgram& loaded,
                               chip8::FileFormat target, std::string_view source, InProcessTarnel& tarnel);

// The bytes as a hex dump, 16 to a line, for failure reports.
std::string hex_dump(std::span<const std::uint8_t> bytes);

// Words of the forms the dialect takes, with random fields; addresses mostly inside the program
// of `length` bytes (an odd length ends with a random byte), so that labels are many.
std::vector<std::uint8_t> random_instructions(std::mt19937_64& random, std::size_t length, chip8::Dialect dialect);

}  // namespace tarnel::dis::testing
