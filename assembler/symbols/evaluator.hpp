// Operand expressions: five binary levels, one prefix operator, numbers, names and "?".
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/base/position.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

struct PendingNames;

struct Evaluation {
    bool ok = false;
    std::int32_t value = 0;  // meaningful also when ok is false
};

// position's location is "?"; names are looked up (and referenced, in pool) at position. pending,
// when given, notes the names whose "=" text is still pending and may give them values.
Evaluation evaluate_expression(StringPool& pool, const SymbolIndex& index, std::string_view text,
                               const SourcePosition& position, PendingNames* pending = nullptr);

}  // namespace tarnel
