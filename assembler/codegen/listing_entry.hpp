// A statement's entry in the INSTRUCTIONS section of the listing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "source/statement.hpp"

namespace tarnel {

// The source line, then "file(line).. ADR: " and the statement's bytes in hexadecimal.
void list_statement(std::FILE* listing, const Statement& statement, std::span<const std::uint8_t> bytes);

}  // namespace tarnel
