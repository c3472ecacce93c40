// The assembler's run from start to end: the phases in their fixed order.
#include "assembler/driver/run.hpp"

#include <cerrno>
#include <new>
#include <utility>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/fatal.hpp"
#include "assembler/codegen/pass_two.hpp"
#include "assembler/driver/command_line.hpp"
#include "assembler/driver/program_options.hpp"
#include "assembler/output/target_writer.hpp"
#include "assembler/source/directives.hpp"
#include "assembler/source/reader.hpp"
#include "assembler/source/scanner.hpp"
#include "assembler/symbols/instruction_table.hpp"
#include "assembler/symbols/option_names.hpp"
#include "assembler/symbols/resolution.hpp"
#include "assembler/symbols/symbol_listing.hpp"
#include "assembler/symbols/symbol_table.hpp"
#include "chip8/address_space.hpp"
#include "common/program_texts.hpp"

namespace tarnel {
namespace {

constexpr const char* usage_with_options =
    "Usage is.. tarnel [options] Target [Source] [List] (tarnel --help lists them)\n";

void write_to_console_and_listing(Run& run, const char* text) {
    print_progress(run.diagnostics, "%s", text);
    checked_print(run.diagnostics.listing, "%s", text);
}

// -D and -U act as DEFINE and UNDEF lines before the first line of the source.
void apply_definitions(PassOne& pass, const std::vector<ConditionDefinition>& definitions) {
    std::vector<const char*> operands;
    for (const ConditionDefinition& definition : definitions) {
        const char* cursor = definition.name.c_str();
        split_operands(pass.pool, cursor, operands);
        const std::uint16_t keyword = definition.define ? keyword_row("DEFINE") : keyword_row("UNDEF");
        act_in_pass_one(pass, keyword, operands);
    }
}

// Moves the listing into place, or writes out a streamed one; false when any of it failed.
bool finish_listing(Run& run) {
    std::FILE* stream = std::exchange(run.diagnostics.listing, nullptr);
    if (stream == nullptr) return true;
    if (stream == run.streams.output) return std::fflush(stream) == 0 && std::ferror(stream) == 0;
    return run.files.list_output.commit();
}

// A listing file that cannot be written out is named; the standard output is not.
void finish_listing_or_fail(Run& run) {
    const bool streamed = run.diagnostics.listing == run.streams.output;
    if (finish_listing(run)) return;
    if (streamed) fatal_error(messages::output_failed);
    fatal_file_error(messages::output_failed, run.files.list_name, run.files.list_output.reason());
}

// A buffered write that failed shows only when the buffer goes out, so that is checked too: the
// target's while the listing can still tell, and the target is moved into place last, when
// nothing else can fail.
void finish_outputs(Run& run) {
    std::FILE* target = run.files.target.stream();
    if (std::fflush(target) != 0 || std::ferror(target) != 0) fatal_output_error(errno);
    finish_listing_or_fail(run);
    if (!run.files.target.commit())
        fatal_file_error(messages::output_failed, run.files.target_name, run.files.target.reason());
}

// The name of the target or listing file whose write failed, if one did.
const std::string* failed_output_file(const Run& run) {
    if (std::FILE* target = run.files.target.stream(); target != nullptr && std::ferror(target) != 0)
        return &run.files.target_name;
    if (std::FILE* listing = run.files.list_output.stream(); listing != nullptr && std::ferror(listing) != 0)
        return &run.files.list_name;
    return nullptr;
}

// Allocates nothing, since running out of memory is reported here too.
void report_fatal(Run& run, std::string_view message, const FatalError* error = nullptr) {
    FileConcerned file{};
    const FileConcerned* concerned = nullptr;
    const std::string* failed_file = error != nullptr && !error->names_file && message == messages::output_failed
                                         ? failed_output_file(run)
                                         : nullptr;
    if (error != nullptr && error->names_file) {
        file = {error->file_name, error->reason, error->reason_text};
        concerned = &file;
    } else if (failed_file != nullptr) {
        file = {*failed_file, error->reason};
        concerned = &file;
    }
    report_diagnostic(run.diagnostics, Severity::fatal, message, concerned);
    if (error != nullptr && error->shows_usage) put_to_console(run.diagnostics, usage_with_options);
    // Out before any file is moved into place, so that a signal held for it ends the run first.
    static_cast<void>(flush_console(run.diagnostics));
    // The old target stays as it was; the listing shows how far the run came, unless it is an input.
    run.files.target.discard();
    if (error != nullptr && error->drops_listing) {
        if (run.diagnostics.listing != run.streams.output) run.diagnostics.listing = nullptr;
        run.files.list_output.discard();
    }
    finish_listing(run);
}

// Returns the exit status of a run that met no fatal error.
int assemble(Run& run, const ProgramOptions& options, std::span<const std::string_view> arguments) {
    print_progress(run.diagnostics, "%s\n\n", banner);
    if (options.request == ProgramOptions::Request::unknown_option)
        usage_error(messages::unknown_option + options.unknown_option);
    parse_command_line(run, arguments);
    PassOne& pass_one = run.pass_one;
    pass_one.conditions.entries[0] = 0xFF;
    define_keywords(run.pool, run.symbols);
    define_option_symbols(run.pool, run.symbols);
    apply_definitions(pass_one, options.definitions);

    read_source_file(pass_one, run.files.source_name.c_str());
    write_to_console_and_listing(run, "Done reading\n\n");
    resolve_symbols(run.pool, run.diagnostics, run.symbols.symbols);
    PassTwo pass_two{run.pool, run.diagnostics, run.symbols};
    run_pass_two(pass_two, pass_one.queue, run.image, run.diagnostics.listing);
    list_symbols(run.diagnostics.listing, run.diagnostics, run.symbols.options, run.symbols.symbols);
    list_conditions(run.diagnostics.listing, run.symbols.conditions);
    report_warning_total(run.diagnostics);
    if (run.diagnostics.error_count > 0 || (options.fatal_warnings && run.diagnostics.warning_count > 0)) {
        // As after a fatal error, but the listing, complete, says all there is to say.
        run.files.target.discard();
        finish_listing_or_fail(run);
        return 1;
    }
    write_target_file(run.files.target.stream(), run.symbols.options, run.image, chip8::program_start,
                      pass_one.end_address);

    finish_outputs(run);
    pool_release(run.pool);
    return 0;
}

}  // namespace

int run_assembler(std::span<const std::string_view> arguments, Streams streams) {
    Run run(streams);
    try {
        const ProgramOptions options = read_program_options(arguments);
        // --help and --version write to the standard output only.
        if (options.request == ProgramOptions::Request::help) return toolchain::show_text(help_text(), streams.output);
        if (options.request == ProgramOptions::Request::version)
            return toolchain::show_text(toolchain::version_text(banner), streams.output);
        run.diagnostics.one_line = options.gnu_diagnostics;
        run.diagnostics.quiet = options.quiet;
        return assemble(run, options, arguments.subspan(options.first_operand));
    } catch (const FatalError& error) {
        report_fatal(run, error.message, &error);
    } catch (const std::bad_alloc&) {
        report_fatal(run, messages::out_of_memory);
    }
    return 1;
}

}  // namespace tarnel
