// Makes the program's allocations fail, for whole runs in process that must survive it. The
// program's operator new is replaced, so a test executable links this in on its own.
#pragma once

#include <cstddef>

namespace test_support {

// Counts allocations from 1 on; allocation `first` fails, and so does every later one unless
// only_one is set. A `first` that is never reached only counts.
void fail_allocations(std::size_t first, bool only_one);
void stop_failing_allocations();

// The allocations asked for since fail_allocations.
std::size_t allocations_counted();

}  // namespace test_support
