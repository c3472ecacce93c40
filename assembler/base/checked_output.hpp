// Checked writes to the console, the listing and the target: a result of zero or less is fatal.
// A stream of none (a listing not open yet, a quiet console) takes nothing.
#pragma once

#include <cstddef>
#include <cstdio>

namespace tarnel {

void checked_print(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void checked_write(std::FILE* stream, const void* data, std::size_t size);

}  // namespace tarnel
