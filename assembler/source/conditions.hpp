// Conditional assembly: IFDEF, IFUND, ELSE and ENDIF on the run's condition stack.
#pragma once

#include <cstdint>

#include "source/statement.hpp"

namespace tarnel {

struct Run;

void condition_if(Run& run, std::uint32_t count, const Operand* operands, bool undefined_test);
void condition_else(Run& run, std::uint32_t count);
void condition_endif(Run& run, std::uint32_t count);

}  // namespace tarnel
