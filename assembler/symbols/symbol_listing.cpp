// The SYMBOLS and CONDITIONS sections: one line per name in key order, with cross-references.
#include "assembler/symbols/symbol_listing.hpp"

#include <string>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/messages.hpp"
#include "assembler/base/number_format.hpp"
#include "assembler/symbols/symbol_context.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

// Used markers (line 0) and references made with cross-referencing off are never printed.
bool printable(const SymbolReference& reference) {
    return reference.position.line_number != 0 && reference.position.xref_flag != 0;
}

// "file(line)" of a definition or a reference.
void append_position(std::string& line, const SourcePosition& position) {
    line.append(position.file_name);
    line.push_back('(');
    append_decimal(line, position.line_number);
    line.push_back(')');
}

// A symbol's lines, its references' among them, are built whole and written at once.
void list_symbol(std::FILE* listing, Diagnostics& diagnostics, const OptionSymbols& options, const Symbol& symbol,
                 std::string& lines) {
    const SymbolContext context(diagnostics, symbol);
    if (!options.on(Option::USEDYES) && symbol.position.line_number != 0 && symbol.references == nullptr)
        report_warning(diagnostics, messages::unused_symbol);

    char digits[4];
    lines.assign(symbol.pending_text != nullptr ? "UND" : format_number(digits, symbol.value, 16, 3));
    lines.push_back(' ');
    lines.append(symbol.name);
    lines.push_back(' ');
    append_position(lines, symbol.position);
    lines.push_back('\n');
    if (options.on(Option::XREFYES)) {
        for (const SymbolReference* reference = symbol.references; reference != nullptr; reference = reference->next) {
            if (!printable(*reference)) continue;
            lines.append("  ");
            append_position(lines, reference->position);
            lines.push_back('\n');
        }
    }
    checked_write(listing, lines.data(), lines.size());
}

}  // namespace

void list_symbols(std::FILE* listing, Diagnostics& diagnostics, const OptionSymbols& options,
                  const SymbolIndex& index) {
    checked_print(listing, "%s", "\n-----   *SYMBOLS*   -----\n\n");
    std::string lines;
    for_each_in_key_order(index, [&](Symbol& symbol) { list_symbol(listing, diagnostics, options, symbol, lines); });
}

void list_conditions(std::FILE* listing, const SymbolIndex& index) {
    checked_print(listing, "%s", "\n-----   *CONDITIONS*   -----\n\n");
    for_each_in_key_order(index, [listing](Symbol& symbol) {
        checked_print(listing, symbol.value != 0 ? "DEF %s\n" : "UND %s\n", symbol.name);
    });
    std::fputc('\n', listing);
}

}  // namespace tarnel
