// The lexical rules: fields, operand lists and the operand-count check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"

namespace tarnel {

// Holds a field as it is scanned; one buffer serves the fields of many lines.
using FieldBuffer = std::string;

// Where the next field starts: past the blanks and commas at cursor. A NUL or a ";" there means
// that the rest of the line holds no field.
const char* skip_to_field(const char* cursor);

// Cuts the next field off the line at cursor (a pointer into a NUL-terminated stored line)
// into buffer, folded to upper case outside single quotes, however long it is. The field may be
// empty; it is a view of the buffer's first characters, whose size says nothing.
std::string_view scan_field(FieldBuffer& buffer, const char*& cursor, bool stop_at_blank);

// Replaces operands with the pooled operand texts from the cursor to the end of the line.
void split_operands(StringPool& pool, const char*& cursor, std::vector<const char*>& operands);

// Whether there are at least min operands, so that they can be decoded; warns "Incorrect number
// of parameters" when count lies outside min..max.
bool has_operands(Diagnostics& diagnostics, std::size_t count, std::uint32_t min, std::uint32_t max);

}  // namespace tarnel
