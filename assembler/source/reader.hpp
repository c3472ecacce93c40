// Pass one: reading source files, labels, directives, the location counter and the queue.
#pragma once

#include <cstdint>

namespace tarnel {

struct Run;

// Reads run.source_file line by line; name is the string its positions carry.
// Returns the location counter after the file's last line.
std::int32_t read_source_file(Run& run, const char* name);
void process_line(Run& run, const char*& cursor);
void process_statement(Run& run, std::uint16_t keyword, const char*& cursor);

// Word alignment, end_address, and the fatal "Outside legal address range".
void check_address_range(Run& run);

}  // namespace tarnel
