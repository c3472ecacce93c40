// The lexical rules: fields, operand lists and the operand-count check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/source/statement.hpp"

namespace tarnel {

// Holds a field as it is scanned; one buffer serves the fields of many lines.
using FieldBuffer = std::string;

// Where the next field starts: past the blanks and commas at cursor. A NUL or a ";" there means
// that the rest of the line holds no field.
const char* skip_to_field(const char* cursor);

// Cuts the next field off the line at cursor (a pointer into a NUL-terminated stored line)
// into buffer, folded to upper case outside single quotes, however long it is. The field may be
// empty.
std::string_view scan_field(FieldBuffer& buffer, const char*& cursor, bool stop_at_blank);

// Builds the pooled operand list from the cursor to the end of the line; returns the count.
std::uint32_t split_operands(StringPool& pool, const char*& cursor, Operand*& list);

// Whether there are at least min operands, so that they can be decoded; warns "Incorrect number
// of parameters" when count lies outside min..max.
bool has_operands(Diagnostics& diagnostics, std::uint32_t count, std::uint32_t min, std::uint32_t max);

}  // namespace tarnel
