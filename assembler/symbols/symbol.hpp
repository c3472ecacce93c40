// The node of every symbol tree and its cross-reference entries.
#pragma once

#include <cstdint>

#include "source/position.hpp"

namespace tarnel {

struct SymbolReference {
    SourcePosition position;
    SymbolReference* next = nullptr;
};

struct Symbol {
    SourcePosition position;              // of the latest definition
    std::int32_t value = 0;
    const char* name = "";                // the key, at most 32 characters
    const char* pending_text = nullptr;   // "=" or EQU text not evaluated yet
    SymbolReference* references = nullptr;
    Symbol* left = nullptr;
    Symbol* right = nullptr;
};

// An unbalanced binary search tree: insertion order fixes its shape.
struct SymbolTree {
    Symbol* root = nullptr;
};

}  // namespace tarnel
