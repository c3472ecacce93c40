// Pass two: every queued statement through its encoder, its bytes into the memory image and its
// entry into the INSTRUCTIONS section of the listing.
#pragma once

#include "source/statement.hpp"

namespace tarnel {

struct Run;

void run_pass_two(Run& run, const Statement* statements);

}  // namespace tarnel
