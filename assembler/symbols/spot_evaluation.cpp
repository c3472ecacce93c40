// The pending names an operand needs are evaluated depth first with an explicit path, so that a
// long chain of definitions costs no stack: a text is evaluated again once the first pending
// name it lacked is known, which for a text of a few names keeps the work linear.
#include "assembler/symbols/spot_evaluation.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {

Evaluation evaluate_on_the_spot(StringPool& pool, const SymbolIndex& index, std::string_view text,
                                const SourcePosition& position) {
    std::unordered_map<const Symbol*, std::int32_t> values;  // evaluated on the spot
    std::unordered_set<const Symbol*> failed;                // could not be
    PendingNames pending{{}, &values, &failed};
    std::vector<Symbol*> path;  // the names under evaluation, the operand's own text below them
    std::unordered_set<const Symbol*> on_path;
    for (;;) {
        Symbol* current = path.empty() ? nullptr : path.back();
        pending.met.clear();
        const Evaluation result =
            current == nullptr ? evaluate_expression(pool, index, text, position, &pending)
                               : evaluate_expression(pool, index, current->pending_text, current->position, &pending);
        Symbol* next = pending.met.empty() ? nullptr : pending.met.front();
        if (next != nullptr && !on_path.contains(next)) {
            path.push_back(next);
            on_path.insert(next);
            continue;
        }
        if (current == nullptr) return result;
        // A name met again on the path is a cycle, and fails every name on it.
        if (result.ok && next == nullptr)
            values.emplace(current, result.value);
        else
            failed.insert(current);
        on_path.erase(current);
        path.pop_back();
    }
}

}  // namespace tarnel
