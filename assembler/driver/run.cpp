// The assembler's run from start to end: the phases in their fixed order.
#include "driver/run.hpp"

#include <new>
#include <utility>

#include "codegen/pass_two.hpp"
#include "driver/checked_output.hpp"
#include "driver/command_line.hpp"
#include "driver/diagnostics.hpp"
#include "driver/fatal.hpp"
#include "driver/program_options.hpp"
#include "output/target_writer.hpp"
#include "source/directives.hpp"
#include "source/reader.hpp"
#include "source/scanner.hpp"
#include "symbols/instruction_table.hpp"
#include "symbols/resolution.hpp"
#include "symbols/symbol_listing.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

constexpr const char* usage_with_options = "Usage is.. tarnel [options] Target [Source] [List] (tarnel --help lists them)\n";

void write_to_console_and_listing(Run& run, const char* text) {
    checked_print(run.streams.console, "%s", text);
    checked_print(run.list_file, "%s", text);
}

// -D and -U act as DEFINE and UNDEF lines before the first line of the source.
void apply_definitions(Run& run, const std::vector<ConditionDefinition>& definitions) {
    for (const ConditionDefinition& definition : definitions) {
        const char* cursor = definition.name.c_str();
        Operand* operands = nullptr;
        const std::uint32_t count = split_operands(run, cursor, operands);
        const std::uint16_t keyword = definition.define ? keyword_row("DEFINE") : keyword_row("UNDEF");
        act_in_pass_one(run, keyword, count, operands);
    }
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

// Allocates nothing, since running out of memory is reported here too.
void report_fatal(Run& run, std::string_view message, const FatalError* error = nullptr) {
    const FileConcerned file{error != nullptr ? std::string_view(error->file_name) : std::string_view(),
                             error != nullptr ? error->reason : 0};
    report_diagnostic(run, true, message, error != nullptr && error->names_file ? &file : nullptr);
    if (error != nullptr && error->shows_usage) std::fputs(usage_with_options, run.streams.console);
    // The old target stays as it was; the listing shows how far the run came.
    run.target_output.discard();
    finish_listing(run);
    std::fflush(run.streams.console);
}

// Returns the exit status of a run that met no fatal error.
int assemble(Run& run, const ProgramOptions& options, std::span<const std::string_view> arguments) {
    checked_print(run.streams.console, "%s\n\n", banner);
    if (options.request == ProgramOptions::Request::unknown_option)
        usage_error("Unknown option: " + options.unknown_option);
    parse_command_line(run, arguments);
    run.conditions.entries[0] = 0xFF;
    build_keyword_trees(run);
    define_option_symbols(run);
    apply_definitions(run, options.definitions);
    run.last_defined_symbol = nullptr;

    read_source_file(run, run.source_name.c_str());
    write_to_console_and_listing(run, "Done reading\n\n");
    resolve_symbols(run, run.symbol_tree);
    run_pass_two(run, run.statement_queue);
    list_symbols(run, run.symbol_tree);
    list_conditions(run, run.condition_tree);
    report_warning_total(run);
    if (options.fatal_warnings && run.warning_count > 0) {
        // As after a fatal error, but the listing, complete, says all there is to say.
        run.target_output.discard();
        if (!finish_listing(run)) fatal_error(output_failed);
        return 1;
    }
    write_target_file(run, program_start, run.end_address);

    finish_outputs(run);
    pool_release(&run.pool);
    return 0;
}

// --help and --version write to the standard output only.
int show(const std::string& text, std::FILE* output) {
    return std::fputs(text.c_str(), output) >= 0 && std::fflush(output) == 0 ? 0 : 1;
}

}  // namespace

int run_assembler(std::span<const std::string_view> arguments, Streams streams) {
    Run run(streams);
    try {
        const ProgramOptions options = read_program_options(arguments);
        if (options.request == ProgramOptions::Request::help) return show(help_text(), streams.output);
        if (options.request == ProgramOptions::Request::version) return show(version_text(), streams.output);
        run.gnu_diagnostics = options.gnu_diagnostics;
        return assemble(run, options, arguments.subspan(options.first_operand));
    } catch (const FatalError& error) {
        report_fatal(run, error.message, &error);
    } catch (const std::bad_alloc&) {
        report_fatal(run, out_of_memory);
    }
    return 1;
}

}  // namespace tarnel
