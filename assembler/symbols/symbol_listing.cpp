// The SYMBOLS and CONDITIONS sections: one line per name in key order, with cross-references.
#include "symbols/symbol_listing.hpp"

#include "codegen/listing_entry.hpp"
#include "driver/checked_output.hpp"
#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

// Used markers (line 0) and references made with cross-referencing off are never printed.
bool printable(const SymbolReference& reference) {
    return reference.position.line_number != 0 && reference.position.xref_flag != 0;
}

void list_symbol(Run& run, const Symbol& symbol) {
    run.current_symbol = &symbol;  // a diagnostic raised now names the symbol and its defining line
    if (!option_on(run, Option::USEDYES) && symbol.position.line_number != 0 && symbol.references == nullptr)
        report_warning(run, "Unused symbol detected");

    char digits[4];
    const char* value_text = symbol.pending_text != nullptr ? "UND" : format_number(digits, symbol.value, 16, 3);
    checked_print(run.list_file, "%s %s %s(%u)\n", value_text, symbol.name, symbol.position.file_name,
                  unsigned{symbol.position.line_number});
    if (option_on(run, Option::XREFYES)) {
        for (const SymbolReference* reference = symbol.references; reference != nullptr; reference = reference->next)
            if (printable(*reference))
                checked_print(run.list_file, "  %s(%u)\n", reference->position.file_name,
                              unsigned{reference->position.line_number});
    }
    run.current_symbol = nullptr;
}

}  // namespace

void list_symbols(Run& run, const SymbolTree& tree) {
    checked_print(run.list_file, "%s", "\n-----   *SYMBOLS*   -----\n\n");
    for_each_in_key_order(tree, [&run](Symbol& symbol) { list_symbol(run, symbol); });
}

void list_conditions(Run& run, const SymbolTree& tree) {
    checked_print(run.list_file, "%s", "\n-----   *CONDITIONS*   -----\n\n");
    for_each_in_key_order(tree, [&run](Symbol& symbol) {
        checked_print(run.list_file, symbol.value != 0 ? "DEF %s\n" : "UND %s\n", symbol.name);
    });
    std::fputc('\n', run.list_file);
}

}  // namespace tarnel
