// Conditional assembly: IFDEF, IFUND, ELSE and ENDIF on the run's condition stack.
#pragma once

#include <cstdint>

#include "assembler/source/statement.hpp"

namespace tarnel {

struct PassOne;

void condition_if(PassOne& pass, std::uint32_t count, const Operand* operands, bool undefined_test);
void condition_else(PassOne& pass, std::uint32_t count);
void condition_endif(PassOne& pass, std::uint32_t count);

}  // namespace tarnel
