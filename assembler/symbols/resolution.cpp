// Gives the "=" and EQU symbols their values; the symbols left pending are reported in key order.
//
// The first sweep visits the tree in pre-order, so a value set there is usable at once by the
// nodes visited after it. Rather than sweeping the whole tree again while sweeps make progress, a
// text that failed only because names it uses were still pending is evaluated again when the last
// of them gets its value. Values, failures and references come out exactly as repeated sweeps
// leave them (a text evaluated again records no reference twice), without a sweep per link of a
// long chain of definitions.
#include "symbols/resolution.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

class Resolver {
public:
    Resolver(Run& run, const SymbolTree& tree) : run_(run), tree_(tree) {}

    void first_sweep() {
        std::vector<Symbol*> pending{tree_.root};  // iterative: a tree filled in sorted order is a deep chain
        while (!pending.empty()) {
            Symbol* node = pending.back();
            pending.pop_back();
            if (node == nullptr) continue;
            if (node->pending_text != nullptr) first_attempt(*node);
            pending.push_back(node->right);
            pending.push_back(node->left);
        }
    }

    void retry_ready() {
        while (!ready_.empty()) {
            Symbol* node = ready_.back();
            ready_.pop_back();
            if (node->pending_text != nullptr) evaluate(*node, nullptr);
        }
    }

private:
    // Notes the pending symbols the evaluator met while the note is open.
    struct PendingNote {
        Run& run;
        PendingNote(Run& r, std::vector<Symbol*>* note) : run(r) { run.pending_lookups = note; }
        ~PendingNote() { run.pending_lookups = nullptr; }
    };

    bool evaluate(Symbol& node, std::vector<Symbol*>* pending_names) {
        Evaluation result;
        {
            const PendingNote note(run_, pending_names);
            // "?" is the defining line's location, and references are recorded at that line.
            result = evaluate_expression(run_, node.pending_text, tree_, node.position);
        }
        if (!result.ok) return false;
        node.value = result.value;
        node.pending_text = nullptr;
        if (const auto waiting = dependents_.find(&node); waiting != dependents_.end()) {
            for (Symbol* dependent : waiting->second)
                if (--unresolved_[dependent] == 0) ready_.push_back(dependent);
            dependents_.erase(waiting);
        }
        return true;
    }

    void first_attempt(Symbol& node) {
        std::vector<Symbol*> pending_names;
        if (evaluate(node, &pending_names)) return;
        std::sort(pending_names.begin(), pending_names.end());
        pending_names.erase(std::unique(pending_names.begin(), pending_names.end()), pending_names.end());
        // A text that met no pending name fails for good: unknown names and bad syntax stay so.
        unresolved_[&node] = pending_names.size();
        for (Symbol* name : pending_names) dependents_[name].push_back(&node);
    }

    Run& run_;
    const SymbolTree& tree_;
    std::unordered_map<const Symbol*, std::vector<Symbol*>> dependents_;  // pending name -> texts using it
    std::unordered_map<const Symbol*, std::size_t> unresolved_;           // text -> its names still pending
    std::vector<Symbol*> ready_;
};

}  // namespace

void resolve_symbols(Run& run, SymbolTree& tree) {
    Resolver resolver(run, tree);
    resolver.first_sweep();
    resolver.retry_ready();
    for_each_in_key_order(tree, [&run](Symbol& symbol) {
        if (symbol.pending_text == nullptr) return;
        run.current_symbol = &symbol;
        report_warning(run, "Unable to evaluate parameter");
        run.current_symbol = nullptr;
    });
}

}  // namespace tarnel
