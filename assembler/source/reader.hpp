// Pass one: reading source files, labels, directives, the location counter and the queue.
#pragma once

#include <cstdint>

#include "source/pass_one.hpp"

namespace tarnel {

// Reads pass.input line by line; name is the string its positions carry. Returns the location
// counter after the file's last line.
std::int32_t read_source_file(PassOne& pass, const char* name);
void process_line(PassOne& pass, const char*& cursor);

// Word alignment, end_address, and the fatal "Outside legal address range".
void check_address_range(PassOne& pass);

}  // namespace tarnel
