// The command line of tarnel-dis: tarnel-dis [options] INPUT [OUTPUT].
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chip8/dialects.hpp"
#include "chip8/program_files.hpp"
#include "common/program_texts.hpp"

namespace tarnel::dis {

struct CommandLine {
    using Request = toolchain::CommandRequest;
    Request request = Request::work;
    std::string error;                        // for usage_error: what was wrong
    std::optional<chip8::FileFormat> format;  // --form; none: tell by the file's first bytes
    std::optional<chip8::FileFormat> target;  // none: the input's file format
    std::optional<chip8::Dialect> dialect;
    std::vector<std::uint16_t> code;                            // --code: instructions start there
    std::vector<std::pair<std::uint16_t, std::uint16_t>> data;  // --data: first and last addresses
    std::vector<std::string> coverage;                          // --coverage files
    unsigned play_frames = 0;                                   // --play: frames of a run with random keys
    std::uint32_t seed = 1;                                     // of that run's keys and random numbers
    bool addresses = false;
    std::string input;         // "-" for the standard input
    std::string output = "-";  // "-" for the standard output
};

// Reads the options (also as --form=VALUE), "--" and the one or two file names.
CommandLine read_command_line(std::span<const std::string_view> arguments);

std::string help_text();

}  // namespace tarnel::dis
