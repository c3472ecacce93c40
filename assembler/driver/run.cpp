// The assembler's run from start to end: the phases in their fixed order.
#include "driver/run.hpp"

#include <new>
#include <utility>

#include "codegen/pass_two.hpp"
#include "driver/checked_output.hpp"
#include "driver/command_line.hpp"
#include "driver/diagnostics.hpp"
#include "driver/fatal.hpp"
#include "output/target_writer.hpp"
#include "source/reader.hpp"
#include "symbols/keyword_tables.hpp"
#include "symbols/resolution.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

void write_to_console_and_listing(Run& run, const char* text) {
    checked_print(run.streams.console, "%s", text);
    checked_print(run.list_file, "%s", text);
}

// Moves the listing into place, or writes out a streamed one; false when any of it failed.
bool finish_listing(Run& run) {
    std::FILE* stream = std::exchange(run.list_file, nullptr);
    if (stream == nullptr) return true;
    if (stream == run.streams.output) return std::fflush(stream) == 0 && std::ferror(stream) == 0;
    return run.list_output.commit();
}

// A buffered write that failed shows only when the buffer goes out, so that is checked too: the
// target's while the listing can still tell, and the target is moved into place last, when
// nothing else can fail.
void finish_outputs(Run& run) {
    std::FILE* target = run.target_output.stream();
    if (std::fflush(target) != 0 || std::ferror(target) != 0) fatal_error(output_failed);
    if (!finish_listing(run)) fatal_error(output_failed);
    if (!run.target_output.commit()) fatal_error(output_failed);
}

void report_fatal(Run& run, const char* message, const FatalError* error = nullptr) {
    const FileConcerned file{error != nullptr ? std::string_view(error->file_name) : std::string_view(),
                             error != nullptr ? error->reason : 0};
    report_diagnostic(run, true, message, error != nullptr && error->names_file ? &file : nullptr);
    // The old target stays as it was; the listing shows how far the run came.
    run.target_output.discard();
    finish_listing(run);
    std::fflush(run.streams.console);
}

void assemble(Run& run, std::span<const std::string_view> arguments) {
    checked_print(run.streams.console, "%s\n\n", banner);
    parse_command_line(run, arguments);
    run.conditions.entries[0] = 0xFF;
    build_keyword_tree(run, MnemonicTable, 0, MnemonicTable.size() - 1, run.mnemonic_tree);
    build_keyword_tree(run, RegisterTable, 0, RegisterTable.size() - 1, run.register_tree);
    define_option_symbols(run);
    run.last_defined_symbol = nullptr;

    read_source_file(run, run.source_name.c_str());
    write_to_console_and_listing(run, "Done reading\n\n");
    resolve_symbols(run, run.symbol_tree);
    run_pass_two(run, run.statement_queue);
    write_target_file(run, program_start, run.end_address);

    finish_outputs(run);
    pool_release(&run.pool);
}

}  // namespace

int run_assembler(std::span<const std::string_view> arguments, Streams streams) {
    Run run(streams);
    try {
        assemble(run, arguments);
        return 0;
    } catch (const FatalError& error) {
        report_fatal(run, error.message, &error);
    } catch (const std::bad_alloc&) {
        report_fatal(run, out_of_memory);
    }
    return 1;
}

}  // namespace tarnel
