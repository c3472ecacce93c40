// A symbol: its key, value, definition and cross-reference entries.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/base/position.hpp"

namespace tarnel {

struct SymbolReference {
    SourcePosition position;
    SymbolReference* next = nullptr;
};

struct Symbol {
    SourcePosition position;  // of the latest definition
    std::int32_t value = 0;
    const char* name = "";  // the key, at most 32 characters
    std::uint8_t key_length = 0;
    const char* pending_text = nullptr;         // "=" or EQU text not evaluated yet
    SymbolReference* references = nullptr;      // sorted by file name, then line
    SymbolReference* last_reference = nullptr;  // the tail, where most references go
};

}  // namespace tarnel
