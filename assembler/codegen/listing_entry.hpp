// A statement's entry in the INSTRUCTIONS section, and the fixed-width hex formatter.
#pragma once

#include <cstdint>
#include <span>

#include "source/statement.hpp"

namespace tarnel {

struct Run;

// Exactly width digits and a NUL: leading zeros, only the lowest digits, zeros for values <= 0.
char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width);

// The source line, then "file(line).. ADR: " and the statement's bytes in hexadecimal.
void list_statement(Run& run, const Statement& statement, std::span<const std::uint8_t> bytes);

}  // namespace tarnel
