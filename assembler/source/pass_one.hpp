// The pass-one part of a run: the parts of the run it works with, and its own state, from the
// location counter to the queue of statements for pass two.
#pragma once

#include <cstdint>
#include <cstdio>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/source/condition_stack.hpp"
#include "assembler/source/line_reader.hpp"
#include "assembler/source/statement.hpp"
#include "assembler/symbols/symbol_index.hpp"
#include "chip8/address_space.hpp"
#include "common/file_handle.hpp"
#include "common/file_identity.hpp"

namespace tarnel {

// The files the run writes, as they stood when it began: no source file may be one of them.
struct ProtectedOutputs {
    std::string target_name;
    std::string list_name;
    std::optional<toolchain::FileIdentity> target;
    std::optional<toolchain::FileIdentity> listing;
};

// The source file being read.
struct SourceInput {
    std::FILE* file = nullptr;  // the standard input, or owner's
    toolchain::FileHandle owner;
    std::string path;  // the path it was opened by; empty for the standard input
};

struct PassOne {
    PassOne(StringPool& string_pool, Diagnostics& run_diagnostics, SymbolTables& tables)
        : pool(string_pool), diagnostics(run_diagnostics), symbols(tables) {}

    StringPool& pool;
    Diagnostics& diagnostics;
    SymbolTables& symbols;
    ProtectedOutputs outputs;

    SourcePosition current_position{0, "", "", 0, chip8::program_start};  // its location is the location counter
    bool line_kept = false;  // whether current_position's text lives past the line
    ConditionStack conditions;
    int include_depth = 0;
    SourceInput input;
    StatementQueue queue;
    std::int32_t end_address = chip8::program_start;  // one past the highest address a statement reserved
    std::forward_list<std::string> opened_paths;      // the paths positions point to, one per file read
    // The lines being read at each include level; a run makes these before it can report anything.
    std::vector<std::unique_ptr<LineBlock>> line_blocks;
};

}  // namespace tarnel
