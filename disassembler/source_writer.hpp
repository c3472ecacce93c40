// The tarnel source of a program: a header comment, the OPTION lines for the dialect and the
// target file format, then every statement from 0x200, with labels for the addresses the code refers to
// and the pixels of each data byte in a comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chip8/dialects.hpp"
#include "chip8/program_files.hpp"
#include "disassembler/layout.hpp"

namespace tarnel::dis {

struct SourceRequest {
    std::string input_name;  // for the header comment
    std::size_t file_size = 0;
    std::optional<chip8::FileFormat> target;  // the file format the source asks tarnel for; default the input's
    std::optional<chip8::Dialect> dialect;    // default: choose_dialect over the code's instruction words
    Guidance guidance;                        // what the user and runs say is code or data
    bool addresses = false;                   // each line's address and bytes in its comment
    std::string run_note;                     // a header line on the run that guided the layout
};

std::string write_source(const chip8::LoadedProgram& program, const SourceRequest& request);

// The dialect the source selects when none is asked for: choose_dialect over the instruction words
// of the program laid out with that guidance.
chip8::Dialect dialect_of_code(std::span<const std::uint8_t> program, const Guidance& guidance);

}  // namespace tarnel::dis
