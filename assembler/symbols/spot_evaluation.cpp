// The pending names an operand needs are evaluated depth first with an explicit path, so that a
// long chain of definitions costs no stack: a text is evaluated again once the first pending
// name it lacked is known, which for a text of a few names keeps the work linear.
#include "symbols/spot_evaluation.hpp"

#include "driver/run.hpp"

namespace tarnel {
namespace {

struct SpotScope {
    Run& run;
    SpotScope(Run& r, SpotValues* values) : run(r) { run.spot_values = values; }
    ~SpotScope() { run.spot_values = nullptr; }
};

}  // namespace

Evaluation evaluate_on_the_spot(Run& run, std::string_view text, const SymbolTree& tree,
                                const SourcePosition& position) {
    SpotValues spot;
    const SpotScope scope(run, &spot);
    std::vector<Symbol*> path;  // the names under evaluation, the operand's own text below them
    std::unordered_set<const Symbol*> on_path;
    for (;;) {
        Symbol* current = path.empty() ? nullptr : path.back();
        spot.missing.clear();
        const Evaluation result = current == nullptr
                                      ? evaluate_expression(run, text, tree, position)
                                      : evaluate_expression(run, current->pending_text, tree, current->position);
        Symbol* next = spot.missing.empty() ? nullptr : spot.missing.front();
        if (next != nullptr && !on_path.contains(next)) {
            path.push_back(next);
            on_path.insert(next);
            continue;
        }
        if (current == nullptr) return result;
        // A name met again on the path is a cycle, and fails every name on it.
        if (result.ok && next == nullptr)
            spot.values.emplace(current, result.value);
        else
            spot.failed.insert(current);
        on_path.erase(current);
        path.pop_back();
    }
}

}  // namespace tarnel
