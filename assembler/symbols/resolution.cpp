// Pre-order sweeps over the symbol tree, repeated while they make progress; the symbols left
// pending are reported afterwards in key order.
#include "symbols/resolution.hpp"

#include <vector>

#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

// Evaluates every pending text once, node before lower subtree before higher subtree, so a value
// set here is already usable by the nodes visited after it. Returns how many stay pending.
std::size_t resolve_sweep(Run& run, const SymbolTree& tree) {
    std::size_t count = 0;
    std::vector<Symbol*> pending{tree.root};  // iterative: a tree filled in sorted order is a deep chain
    while (!pending.empty()) {
        Symbol* node = pending.back();
        pending.pop_back();
        if (node == nullptr) continue;
        if (node->pending_text != nullptr) {
            // "?" is the defining line's location, and references are recorded at that line.
            const Evaluation result = evaluate_expression(run, node->pending_text, tree, node->position);
            if (result.ok) {
                node->value = result.value;
                node->pending_text = nullptr;
            } else {
                ++count;
            }
        }
        pending.push_back(node->right);
        pending.push_back(node->left);
    }
    return count;
}

}  // namespace

void resolve_symbols(Run& run, SymbolTree& tree) {
    // A sweep never undoes a value, so the count only falls; stop when it reaches 0 or stands still.
    for (std::size_t last = 0;;) {
        const std::size_t count = resolve_sweep(run, tree);
        if (count == 0) return;
        if (count == last) break;
        last = count;
    }
    for_each_in_key_order(tree, [&run](Symbol& symbol) {
        if (symbol.pending_text == nullptr) return;
        run.current_symbol = &symbol;
        report_warning(run, "Unable to evaluate parameter");
        run.current_symbol = nullptr;
    });
}

}  // namespace tarnel
