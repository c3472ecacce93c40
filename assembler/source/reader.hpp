// Pass one: reading source files, labels, directives, the location counter and the queue.
#pragma once

#include <cstdint>
#include <vector>

#include "assembler/source/pass_one.hpp"

namespace tarnel {

// Reads pass.input line by line; name is the string its positions carry. Returns the location
// counter after the file's last line.
std::int32_t read_source_file(PassOne& pass, const char* name);
// Reads the fields of a line from cursor: a label, a keyword and its operands, which go into the
// caller's vector.
void process_line(PassOne& pass, const char*& cursor, std::vector<const char*>& operands);

// Keeps the text of the line being read for the rest of the run. A line's text is kept only when
// something refers to it (a label, a statement, a reference made from it), so that comments cost
// no memory; call it before current_position is copied or referred to.
void keep_current_line(PassOne& pass);

// Word alignment, end_address, and the fatal "Outside legal address range".
void check_address_range(PassOne& pass);

}  // namespace tarnel
