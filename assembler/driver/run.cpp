// The assembler's run from start to end: the phases in their fixed order.
#include "driver/run.hpp"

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

// A buffered write that failed shows only when the buffer goes out, so closing is checked too.
void close_output(Run& run, OwnedFile& owner, std::FILE*& view) {
    std::FILE* stream = owner ? owner.release() : view;
    view = nullptr;
    if (stream == nullptr) return;
    const bool failed = stream == run.streams.output ? std::fflush(stream) != 0 || std::ferror(stream) != 0
                                                     : std::ferror(stream) != 0 || std::fclose(stream) != 0;
    if (failed) fatal_error(output_failed);
}

void close_files(Run& run) {
    std::FILE* target = run.target_file.get();
    close_output(run, run.target_file, target);
    close_output(run, run.list_owner, run.list_file);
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

    close_files(run);
    pool_release(&run.pool);
}

}  // namespace

int run_assembler(std::span<const std::string_view> arguments, Streams streams) {
    Run run(streams);
    try {
        assemble(run, arguments);
        return 0;
    } catch (const FatalError& error) {
        report_diagnostic(run, true, error.message);
        if (run.list_file == run.streams.output) std::fflush(run.streams.output);
        std::fflush(run.streams.console);
        return 1;  // the run's owned files are flushed and closed as it goes out of scope
    }
}

}  // namespace tarnel
