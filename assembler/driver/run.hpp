// The state of one assembler run, passed by reference to every phase, and the run itself.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/memory_image.hpp"
#include "common/file_identity.hpp"
#include "common/replacing_output.hpp"
#include "driver/options.hpp"
#include "driver/string_pool.hpp"
#include "source/condition_stack.hpp"
#include "source/position.hpp"
#include "source/statement.hpp"
#include "symbols/symbol.hpp"

namespace tarnel {

struct SpotValues;

inline constexpr const char* banner = "tarnel 1.0 - CHIP-8, CHIP-48 and Super Chip-48 assembler";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// The standard streams of the run; a caller running it in process may give its own.
struct Streams {
    std::FILE* console = stderr;
    std::FILE* input = stdin;
    std::FILE* output = stdout;
};

struct Run {
    explicit Run(Streams io) : streams(io) {}

    Streams streams;

    std::string target_name;
    std::string source_name;
    std::string list_name;
    toolchain::ReplacingOutput target_output;
    std::FILE* source_file = nullptr;  // the file being read; the standard input or owned below
    OwnedFile source_owner;
    std::string source_path;           // the path the file being read was opened by
    std::FILE* list_file = nullptr;    // the listing; the standard output or list_output's stream
    toolchain::ReplacingOutput list_output;
    // The destinations as they stood when the run began, which no input may be.
    std::optional<toolchain::FileIdentity> target_identity;
    std::optional<toolchain::FileIdentity> list_identity;

    std::uint32_t warning_count = 0;
    bool gnu_diagnostics = false;  // one line per diagnostic on the console
    SourcePosition current_position{0, "", "", 0, 0x200};
    const SourcePosition* associated_position = nullptr;
    const Symbol* current_symbol = nullptr;

    StringPool pool;
    std::vector<std::unique_ptr<char[]>> long_lines;  // lines too long for a pool block

    SymbolTree mnemonic_tree;
    SymbolTree register_tree;
    SymbolTree symbol_tree;
    SymbolTree condition_tree;
    Symbol* last_defined_symbol = nullptr;
    std::vector<Symbol*>* pending_lookups = nullptr;  // while resolution notes the pending names met
    SpotValues* spot_values = nullptr;                // while pass one evaluates DS and ORG
    std::array<Symbol*, option_count> option_slots{};

    ConditionStack conditions;
    int include_depth = 0;

    Statement* statement_queue = nullptr;
    Statement* statement_tail = nullptr;
    std::int32_t end_address = program_start;

    MemoryImage image;
};

// A whole assembler run on the arguments after the program name; returns the exit status.
int run_assembler(std::span<const std::string_view> arguments, Streams streams = {});

}  // namespace tarnel
