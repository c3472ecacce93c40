// A run with its console and listing captured in temporary files, for the symbols unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/options.hpp"
#include "driver/run.hpp"
#include "symbols/symbol_tree.hpp"
#include "test_support.hpp"

namespace tarnel::symbols_test {

inline const std::string separator(78, '-');

class SymbolsTest : public ::testing::Test {
protected:
    SymbolsTest() {
        run.list_file = listing;
        define_option_symbols(run);
        run.last_defined_symbol = nullptr;
    }
    ~SymbolsTest() override {
        std::fclose(console);
        std::fclose(listing);
    }

    std::string console_text() { return testing::read_all(console); }
    std::string listing_text() { return testing::read_all(listing); }

    // A user symbol as pass one leaves it; pending is the "=" or EQU text, if any.
    Symbol& define(std::string_view name, std::int32_t value, const SourcePosition& position,
                   const char* pending = nullptr) {
        define_symbol(run, name, value, run.symbol_tree, &position);
        run.last_defined_symbol->pending_text = pending;
        return *run.last_defined_symbol;
    }

    std::FILE* console = std::tmpfile();
    std::FILE* listing = std::tmpfile();
    tarnel::Run run{Streams{console, nullptr, nullptr}};
};

// Five lines of a warning with the Symbol block, as report_diagnostic writes them.
inline std::string symbol_warning(std::string_view message, std::string_view name, std::string_view file,
                                  unsigned line, std::string_view text) {
    return separator + "\nWarning: " + std::string(message) + "\nSymbol " + std::string(name) + " file " +
           std::string(file) + " line " + std::to_string(line) + "\n" + std::string(text) + "\n" + separator + "\n";
}

}  // namespace tarnel::symbols_test
