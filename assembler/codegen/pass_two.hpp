// Pass two: encodes the statement queue into the memory image and writes the listing sections.
#pragma once

#include "source/statement.hpp"

namespace tarnel {

struct Run;

void run_pass_two(Run& run, const Statement* statements);
void encode_statement(Run& run, const Statement& statement);

}  // namespace tarnel
