// Names a symbol in the diagnostics raised while it lives: resolution and the SYMBOLS listing.
#pragma once

#include "assembler/base/diagnostics.hpp"
#include "assembler/symbols/symbol.hpp"

namespace tarnel {

class SymbolContext {
public:
    SymbolContext(Diagnostics& diagnostics, const Symbol& symbol) : diagnostics_(diagnostics) {
        diagnostics_.symbol_name = symbol.name;
        diagnostics_.symbol_position = &symbol.position;  // the line that last defined it
    }
    ~SymbolContext() {
        diagnostics_.symbol_name = nullptr;
        diagnostics_.symbol_position = nullptr;
    }
    SymbolContext(const SymbolContext&) = delete;
    SymbolContext& operator=(const SymbolContext&) = delete;

private:
    Diagnostics& diagnostics_;
};

}  // namespace tarnel
