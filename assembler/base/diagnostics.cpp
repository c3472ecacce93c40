/*
 * Writes each diagnostic as either a one-line FILE:LINE form or a block between dashed lines, and
 * keeps the counts that report_warning_total prints at the end. report_diagnostic writes the
 * console copy first, then flushes it or lets it wait, then writes a block copy to the listing
 * when one is open. While console text waits, the interrupting signals are held through
 * toolchain::hold_interrupting_signals until flush_console sends the text out and lifts the hold.
 * Progress lines and totals are checked writes that fail fatally, while the writes of a diagnostic
 * stay unchecked.
 */
#include "assembler/base/diagnostics.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/fatal.hpp"
#include "common/temporary_files.hpp"

namespace tarnel {
namespace {

// 78 dashes; a constant, so that a run can report running out of memory before it has any.
constexpr const char separator_line[] =
    "------------------------------------------------------------------------------";
static_assert(sizeof separator_line == 79);

void write_file_concerned(std::FILE* stream, const FileConcerned& file) {
    std::fprintf(stream, "%.*s", static_cast<int>(file.name.size()), file.name.data());
    // Text in reason_text takes the place of the errno text; a reason of 0 with no text adds
    // nothing after the name.
    if (!file.reason_text.empty())
        std::fprintf(stream, ": %.*s", static_cast<int>(file.reason_text.size()), file.reason_text.data());
    else if (file.reason != 0)
        std::fprintf(stream, ": %s", std::strerror(file.reason));
}

// The most specific position the block form would show, or none.
const SourcePosition* diagnostic_position(const Diagnostics& diagnostics) {
    // The statement being encoded comes before the line being read, and both come before the
    // symbol's line; a position whose line number is 0 is passed over.
    for (const SourcePosition* position : {diagnostics.associated, diagnostics.current, diagnostics.symbol_position})
        if (position != nullptr && position->line_number != 0) return position;
    return nullptr;
}

// FILE:LINE: warning: MESSAGE, the form editors jump to: FILE is the path the file was opened by.
void write_line(const Diagnostics& diagnostics, std::FILE* stream, Severity severity, std::string_view message,
                const FileConcerned* file) {
    if (const SourcePosition* position = diagnostic_position(diagnostics))
        std::fprintf(stream, "%s:%u: ", position->path, unsigned{position->line_number});
    else
        std::fputs("tarnel: ", stream);
    // Both error and fatal print as "error" here, while the block form tells only fatal apart, so
    // an error shows there as "Warning:".
    std::fprintf(stream, "%s: %.*s", severity == Severity::warning ? "warning" : "error",
                 static_cast<int>(message.size()), message.data());
    if (file != nullptr) {
        std::fputs(": ", stream);
        write_file_concerned(stream, *file);
    }
    std::fputc('\n', stream);
}

// The writes of a diagnostic are not checked, so a failing stream cannot loop back here.
void write_blocks(const Diagnostics& diagnostics, std::FILE* stream, Severity severity, bool bell,
                  std::string_view message, const FileConcerned* file) {
    // The bell rings only for a fatal diagnostic, and report_diagnostic passes false for the
    // listing copy.
    if (bell) std::fputc('\a', stream);
    std::fprintf(stream, "%s\n%s%.*s\n", separator_line,
                 severity == Severity::fatal ? "Fatal error: " : "Warning: ", static_cast<int>(message.size()),
                 message.data());
    if (file != nullptr) {
        std::fputs("File: ", stream);
        write_file_concerned(stream, *file);
        std::fputc('\n', stream);
    }
    const SourcePosition* current = diagnostics.current;
    // The line being read is left out while its number is 0, but the associated and symbol lines
    // show whenever their pointers are set.
    if (current != nullptr && current->line_number != 0)
        std::fprintf(stream, "Current file %s line %u\n%s\n", current->file_name, unsigned{current->line_number},
                     current->line_text);
    if (const SourcePosition* associated = diagnostics.associated)
        std::fprintf(stream, "Associated file %s line %u\n%s\n", associated->file_name,
                     unsigned{associated->line_number}, associated->line_text);
    if (const SourcePosition* symbol = diagnostics.symbol_position)
        std::fprintf(stream, "Symbol %s file %s line %u\n%s\n", diagnostics.symbol_name, symbol->file_name,
                     unsigned{symbol->line_number}, symbol->line_text);
    std::fprintf(stream, "%s\n", separator_line);
}

// Unchecked console text either waits, holding the interrupting signals until it is out, or goes
// out now.
void let_console_text_wait(Diagnostics& diagnostics) {
    // Without waiting, the text goes out now; otherwise the hold starts with the first waiting
    // text, and console_waiting stops later calls from holding again.
    if (!diagnostics.console_may_wait) {
        std::fflush(diagnostics.console);
    } else if (!diagnostics.console_waiting) {
        toolchain::hold_interrupting_signals(true);
        diagnostics.console_waiting = true;
    }
}

}  // namespace

void report_diagnostic(Diagnostics& diagnostics, Severity severity, std::string_view message,
                       const FileConcerned* file) {
    const bool fatal = severity == Severity::fatal;
    if (diagnostics.one_line)
        write_line(diagnostics, diagnostics.console, severity, message, file);
    else
        write_blocks(diagnostics, diagnostics.console, severity, fatal, message, file);
    let_console_text_wait(diagnostics);
    // The listing always gets the block form, without a bell, whatever one_line says.
    if (diagnostics.listing != nullptr) write_blocks(diagnostics, diagnostics.listing, severity, false, message, file);
    // A fatal diagnostic is not counted; an error raises both counts, so warning_count includes
    // errors.
    if (fatal) return;
    ++diagnostics.warning_count;
    if (severity == Severity::error) ++diagnostics.error_count;
}

void report_warning_total(Diagnostics& diagnostics) {
    const unsigned warnings = diagnostics.warning_count;
    const unsigned errors = diagnostics.error_count;
    for (std::FILE* stream : {diagnostics.console, diagnostics.listing}) {
        // A quiet run leaves the console totals out only when there are no warnings (so no errors
        // either); the listing always gets them.
        if (stream == nullptr || (stream == diagnostics.console && diagnostics.quiet && warnings == 0)) continue;
        checked_print(stream, "%s%u\n", "Total number of warnings: ", warnings);
        if (errors > 0) checked_print(stream, "%s%u\n", "Target not written, errors: ", errors);
        // The console's lines go out before the listing's, with the diagnostics that waited for them.
        if (stream == diagnostics.console && !flush_console(diagnostics)) fatal_error(messages::output_failed);
    }
}

void print_progress(Diagnostics& diagnostics, const char* format, ...) {
    if (diagnostics.quiet) return;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(diagnostics.console, format, arguments);
    va_end(arguments);
    // A failed flush is fatal too, and the flush also lifts any hold left by waiting diagnostics.
    if (written <= 0 || !flush_console(diagnostics)) fatal_error(messages::output_failed);
}

void put_to_console(Diagnostics& diagnostics, std::string_view text) {
    // The result is ignored, as with a diagnostic's writes, and the text then waits or is flushed
    // by the same rule.
    std::fwrite(text.data(), 1, text.size(), diagnostics.console);
    let_console_text_wait(diagnostics);
}

bool flush_console(Diagnostics& diagnostics) {
    const bool written = std::fflush(diagnostics.console) == 0;
    // The hold is lifted whatever fflush returned, so a failing console does not leave the signals
    // held.
    if (diagnostics.console_waiting) {
        diagnostics.console_waiting = false;
        toolchain::hold_interrupting_signals(false);
    }
    return written;
}

}  // namespace tarnel
