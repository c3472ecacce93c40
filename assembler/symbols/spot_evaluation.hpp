// Pass one's evaluation of a DS or ORG operand. A name whose "=" or EQU text is still pending has
// that text evaluated on the spot, at the name's own line, and so on for the pending names it
// uses; a name already under evaluation fails. The names themselves stay pending: resolution,
// the listing and every later value are as if the operand had never looked at them.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "symbols/evaluator.hpp"

namespace tarnel {

struct Run;

// What one operand's evaluation has learnt of pending names; lookup_symbol answers from it.
struct SpotValues {
    std::unordered_map<const Symbol*, std::int32_t> values;  // evaluated on the spot
    std::unordered_set<const Symbol*> failed;                // could not be
    std::vector<Symbol*> missing;                            // met and neither yet
};

Evaluation evaluate_on_the_spot(Run& run, std::string_view text, const SymbolTree& tree,
                                const SourcePosition& position);

}  // namespace tarnel
