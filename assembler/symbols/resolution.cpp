// Gives the "=" and EQU symbols their values; the symbols left pending are reported in key order.
//
// One sweep evaluates every pending text once, in any order, so a value set there is usable at
// once by the texts evaluated after it. Rather than sweeping again while sweeps make progress, a
// text that failed only because names it uses were still pending is evaluated again when the last
// of them gets its value. Values, failures and references come out as repeated sweeps in any
// order leave them (a text evaluated again records no reference twice), in time linear in the
// number of names.
#include "assembler/symbols/resolution.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "assembler/base/messages.hpp"
#include "assembler/symbols/evaluator.hpp"
#include "assembler/symbols/symbol_context.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

class Resolver {
public:
    Resolver(StringPool& pool, const SymbolIndex& index) : pool_(pool), index_(index) {}

    void first_sweep() {
        for (Symbol* symbol : index_.symbols())
            if (symbol->pending_text != nullptr) first_attempt(*symbol);
    }

    void retry_ready() {
        while (!ready_.empty()) {
            Symbol* symbol = ready_.back();
            ready_.pop_back();
            if (symbol->pending_text != nullptr) evaluate(*symbol, nullptr);
        }
    }

private:
    bool evaluate(Symbol& symbol, std::vector<Symbol*>* pending_names) {
        PendingNames pending;
        // "?" is the defining line's location, and references are recorded at that line.
        const Evaluation result = evaluate_expression(pool_, index_, symbol.pending_text, symbol.position, &pending);
        if (pending_names != nullptr) *pending_names = std::move(pending.met);
        if (!result.ok) return false;
        symbol.value = result.value;
        symbol.pending_text = nullptr;
        if (const auto waiting = dependents_.find(&symbol); waiting != dependents_.end()) {
            for (Symbol* dependent : waiting->second)
                if (--unresolved_[dependent] == 0) ready_.push_back(dependent);
            dependents_.erase(waiting);
        }
        return true;
    }

    void first_attempt(Symbol& symbol) {
        std::vector<Symbol*> pending_names;
        if (evaluate(symbol, &pending_names)) return;
        std::sort(pending_names.begin(), pending_names.end());
        pending_names.erase(std::unique(pending_names.begin(), pending_names.end()), pending_names.end());
        // A text that met no pending name fails for good: unknown names and bad syntax stay so.
        unresolved_[&symbol] = pending_names.size();
        for (Symbol* name : pending_names) dependents_[name].push_back(&symbol);
    }

    StringPool& pool_;
    const SymbolIndex& index_;
    std::unordered_map<const Symbol*, std::vector<Symbol*>> dependents_;  // pending name -> texts using it
    std::unordered_map<const Symbol*, std::size_t> unresolved_;           // text -> its names still pending
    std::vector<Symbol*> ready_;
};

}  // namespace

void resolve_symbols(StringPool& pool, Diagnostics& diagnostics, SymbolIndex& index) {
    Resolver resolver(pool, index);
    resolver.first_sweep();
    resolver.retry_ready();
    for_each_in_key_order(index, [&diagnostics](Symbol& symbol) {
        if (symbol.pending_text == nullptr) return;
        const SymbolContext context(diagnostics, symbol);
        report_error(diagnostics, messages::unable_to_evaluate);
    });
}

}  // namespace tarnel
