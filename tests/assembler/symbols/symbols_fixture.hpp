// Symbol tables with the option names, and a console and listing captured in temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "assembler/symbols/option_names.hpp"
#include "assembler/symbols/symbol_table.hpp"
#include "tests/assembler/test_support.hpp"

namespace tarnel::symbols_test {

inline const std::string separator(78, '-');

class SymbolsTest : public ::testing::Test {
protected:
    SymbolsTest() { define_option_symbols(pool, tables); }

    std::string console_text() { return captured.console_text(); }
    std::string listing_text() { return captured.listing_text(); }

    // A user symbol as pass one leaves it; pending is the "=" or EQU text, if any.
    Symbol& define(std::string_view name, std::int32_t value, const SourcePosition& position,
                   const char* pending = nullptr) {
        Symbol& symbol =
            *define_symbol(pool, tables.symbols, name, value, &position, tables.options.on(Option::USEDON)).symbol;
        symbol.pending_text = pending;
        return symbol;
    }

    testing::Captured captured;
    StringPool& pool = captured.pool;
    Diagnostics& diagnostics = captured.diagnostics;
    std::FILE* listing = captured.listing.get();
    SymbolTables tables;
};

// Five lines of a warning with the Symbol block, as report_diagnostic writes them.
inline std::string symbol_warning(std::string_view message, std::string_view name, std::string_view file, unsigned line,
                                  std::string_view text) {
    return separator + "\nWarning: " + std::string(message) + "\nSymbol " + std::string(name) + " file " +
           std::string(file) + " line " + std::to_string(line) + "\n" + std::string(text) + "\n" + separator + "\n";
}

}  // namespace tarnel::symbols_test
