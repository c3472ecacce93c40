// Reading a program file in any of the four forms: the program bytes, and whether tarnel would
// write exactly that file for them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms.hpp"

namespace tarnel::dis {

// A file that holds no program tarnel-dis can read; the message says why, in a few words.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedProgram {
    Form form = Form::binary;
    std::vector<std::uint8_t> bytes;  // loaded at load_address
    // Empty when tarnel writes exactly this file for these bytes; else how its file would differ.
    std::string note;
};

// The form a file's first bytes show: "HPHP48-" and a letter, a "%%HP:" line, nothing but an even
// number of upper-case hex digits, else a raw binary.
Form detect_form(std::span<const std::uint8_t> file);

// Reads the whole file in the given form, or in the detected one; throws InputError.
LoadedProgram read_program(std::span<const std::uint8_t> file, std::optional<Form> form = std::nullopt);

}  // namespace tarnel::dis
