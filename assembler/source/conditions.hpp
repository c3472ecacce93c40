// Conditional assembly: IFDEF, IFUND, ELSE and ENDIF on the run's condition stack.
#pragma once

#include <cstddef>

#include "assembler/source/statement.hpp"

namespace tarnel {

struct PassOne;

void condition_if(PassOne& pass, Operands operands, bool undefined_test);
void condition_else(PassOne& pass, std::size_t count);
void condition_endif(PassOne& pass, std::size_t count);

}  // namespace tarnel
