// A statement's entry in the INSTRUCTIONS section of the listing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "assembler/source/statement.hpp"

namespace tarnel {

// The source line, then "file(line).. ADR: " and the statement's bytes in hexadecimal. The entry
// is built whole in the caller's buffer and written at once: the same text as a formatted print of
// each field, in a fraction of the time.
void list_statement(std::FILE* listing, const Statement& statement, std::span<const std::uint8_t> bytes,
                    std::string& entry);

}  // namespace tarnel
