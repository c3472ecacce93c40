// The command line of tarnel-run: tarnel-run [options] PROGRAM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chip8/dialects.hpp"
#include "common/program_texts.hpp"

namespace tarnel::run {

struct CommandLine {
    using Request = toolchain::CommandRequest;
    Request request = Request::work;
    std::string error;                      // for usage_error: what was wrong
    std::optional<chip8::Dialect> dialect;  // none: told by the program's instructions
    std::string quirks;                     // as given, applied over the dialect's profile
    std::optional<unsigned> instructions_per_frame;
    std::optional<std::uint32_t> seed;
    std::optional<unsigned> frames;  // headless when given
    std::string keys;                // the key script, or "@FILE"
    std::string screenshot;
    unsigned scale = 4;
    bool screen = false;
    std::string expected_screen;
    std::string trace;
    std::string coverage;  // the coverage file the run is merged into
    std::string program;   // "-" for the standard input
};

CommandLine read_command_line(std::span<const std::string_view> arguments);

std::string help_text();

}  // namespace tarnel::run
