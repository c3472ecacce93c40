// Operand expressions: five binary levels, one prefix operator, numbers, names and "?".
#pragma once

#include <cstdint>
#include <string_view>

#include "source/position.hpp"
#include "symbols/symbol.hpp"

namespace tarnel {

struct Run;

struct Evaluation {
    bool ok = false;
    std::int32_t value = 0;  // meaningful also when ok is false
};

// position's location is "?"; names are looked up (and referenced) at position.
Evaluation evaluate_expression(Run& run, std::string_view text, const SymbolTree& tree,
                               const SourcePosition& position);

}  // namespace tarnel
