// A run prepared for pass two: keyword indexes, option symbols, a few user symbols, captured
// console and listing, and a queue of statements built from a source form such as "SE V1, LIMIT".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/base/option_symbols.hpp"
#include "assembler/driver/run.hpp"
#include "assembler/source/statement.hpp"
#include "assembler/symbols/option_names.hpp"
#include "assembler/symbols/symbol_table.hpp"
#include "tests/assembler/test_support.hpp"

namespace tarnel::testing {

// The dialect flags as the OPTION keywords leave them.
enum class Dialect { start, chip8, schip10, schip11 };

struct CodegenHarness {
    static constexpr const char* file_name = "T.trn";

    Captured captured;
    SymbolTables tables;
    MemoryImage image;
    StatementQueue queue;
    PassTwo pass{captured.pool, captured.diagnostics, tables};
    std::FILE* listing = captured.listing.get();

    // The user symbols LIMIT = 7 and COUNT = 3, defined without a source line.
    explicit CodegenHarness(bool user_symbols = true);

    void select(Dialect dialect);

    // Queues a statement: the mnemonic is looked up in the keyword index; the operands are the
    // comma-separated rest. The reference holds until the next statement is queued.
    Statement& statement(std::string_view source, std::int32_t address, std::uint16_t line = 1);
    Operands operands(const Statement& statement) const { return operands_of(queue, statement); }

    std::string console_text();
    std::string listing_text();
    // The messages of the warnings on the console, in order.
    std::vector<std::string> warnings();
};

namespace detail {

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace detail

inline CodegenHarness::CodegenHarness(bool user_symbols) {
    define_keywords(captured.pool, tables);
    define_option_symbols(captured.pool, tables);
    if (!user_symbols) return;
    define_symbol(captured.pool, tables.symbols, "LIMIT", 7, &blank_position, false);
    define_symbol(captured.pool, tables.symbols, "COUNT", 3, &blank_position, false);
}

inline void CodegenHarness::select(Dialect dialect) {
    const bool chip8 = dialect == Dialect::chip8;
    const bool chip48 = dialect == Dialect::start || chip8;
    const bool schip10 = dialect == Dialect::schip10 || dialect == Dialect::schip11;
    const bool schip11 = dialect == Dialect::schip11;
    tables.options.set(Option::CHIP8, chip8 ? -1 : 0);
    tables.options.set(Option::CHIP48, chip48 ? -1 : 0);
    tables.options.set(Option::SCHIP10, schip10 ? -1 : 0);
    tables.options.set(Option::SCHIP11, schip11 ? -1 : 0);
}

inline Statement& CodegenHarness::statement(std::string_view source, std::int32_t address, std::uint16_t line) {
    const std::size_t blank = source.find(' ');
    const std::string mnemonic(source.substr(0, blank));
    std::int32_t keyword = 0;
    lookup_symbol(captured.pool, tables.mnemonics, mnemonic, &blank_position, keyword);

    const auto first = static_cast<std::uint32_t>(queue.operand_texts.size());
    for (std::string_view rest = blank == std::string_view::npos ? "" : source.substr(blank + 1); !rest.empty();) {
        const std::size_t comma = rest.find(',');
        const std::string_view text = detail::trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        queue.operand_texts.push_back(pool_copy_string(captured.pool, text));
    }
    const SourcePosition position{line, file_name, pool_copy_string(captured.pool, source), 0, address};
    const auto count = static_cast<std::uint32_t>(queue.operand_texts.size() - first);
    queue.statements.push_back({position, static_cast<std::uint16_t>(keyword), first, count});
    return queue.statements.back();
}

inline std::string CodegenHarness::console_text() { return captured.console_text(); }
inline std::string CodegenHarness::listing_text() { return captured.listing_text(); }

inline std::vector<std::string> CodegenHarness::warnings() {
    static constexpr std::string_view prefix = "Warning: ";
    std::vector<std::string> messages;
    const std::string text = console_text();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if (line.starts_with(prefix)) messages.emplace_back(line.substr(prefix.size()));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return messages;
}

}  // namespace tarnel::testing
