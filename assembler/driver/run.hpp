// One assembler run: its parts, each with one job, and the run itself.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/codegen/memory_image.hpp"
#include "assembler/source/pass_one.hpp"
#include "assembler/symbols/symbol_index.hpp"
#include "common/replacing_output.hpp"
#include "common/streams.hpp"

namespace tarnel {

inline constexpr const char* banner = "tarnel 1.0 - CHIP-8, CHIP-48 and Super Chip-48 assembler";

using toolchain::Streams;

// The names the run was given and the files it writes.
struct OutputFiles {
    std::string target_name;
    std::string source_name;
    std::string list_name;
    toolchain::ReplacingOutput target;
    std::unique_ptr<char[]> listing_buffer;  // before list_output, so that it outlives the stream
    toolchain::ReplacingOutput list_output;  // the listing's stream, once open, is Diagnostics::listing
};

struct Run {
    explicit Run(Streams io) : streams(io), pass_one(pool, diagnostics, symbols) {
        diagnostics.console = streams.console;
        diagnostics.current = &pass_one.current_position;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Streams streams;
    OutputFiles files;
    StringPool pool;
    Diagnostics diagnostics;
    SymbolTables symbols;
    PassOne pass_one;
    MemoryImage image;
};

// A whole assembler run on the arguments after the program name; returns the exit status.
int run_assembler(std::span<const std::string_view> arguments, Streams streams = {});

}  // namespace tarnel
