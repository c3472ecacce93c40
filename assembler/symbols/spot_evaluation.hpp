// Pass one's evaluation of a DS or ORG operand. A name whose "=" or EQU text is still pending has
// that text evaluated on the spot, at the name's own line, and so on for the pending names it
// uses; a name already under evaluation fails. The names themselves stay pending: resolution,
// the listing and every later value are as if the operand had never looked at them.
#pragma once

#include <string_view>

#include "assembler/symbols/evaluator.hpp"

namespace tarnel {

Evaluation evaluate_on_the_spot(StringPool& pool, const SymbolIndex& index, std::string_view text,
                                const SourcePosition& position);

}  // namespace tarnel
