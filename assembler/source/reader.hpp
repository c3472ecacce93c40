// Pass one: reading source files, labels, directives, the location counter and the queue.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/options.hpp"

namespace tarnel {

struct Run;

// Reads run.source_file line by line; name is the string its positions carry.
void read_source_file(Run& run, const char* name);
void process_line(Run& run, const char*& cursor);
void process_statement(Run& run, std::uint16_t keyword, const char*& cursor);

// Word alignment, end_address, and the fatal "Outside legal address range".
void check_address_range(Run& run);

bool set_switch(Run& run, std::string_view word, Option yes_option, Option on_option);
bool select_option(Run& run, std::string_view word);

}  // namespace tarnel
