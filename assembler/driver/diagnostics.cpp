/*
 * Formats every diagnostic in one of two forms: a single FILE:LINE line that editors can jump to,
 * or a block framed by separator lines that holds the message, the file concerned and the source
 * lines around it. report_diagnostic chooses the console's form from gnu_diagnostics. It writes
 * the block form, without the bell, to the listing whenever list_file is set, and it counts
 * warnings. The line form takes the most specific position that has a line number: the associated
 * position first, then the current line, then the current symbol's definition.
 */
#include "driver/diagnostics.hpp"

#include <cstdio>
#include <cstring>

#include "driver/checked_output.hpp"
#include "driver/run.hpp"

namespace tarnel {
namespace {

// 78 dashes; a constant, so that a run can report running out of memory before it has any.
constexpr const char separator_line[] =
    "------------------------------------------------------------------------------";
// 78 dashes plus the terminating null make 79 bytes, so this assertion fails if a dash is added or
// dropped.
static_assert(sizeof separator_line == 79);

void write_file_concerned(std::FILE* stream, const FileConcerned& file) {
    std::fprintf(stream, "%.*s", static_cast<int>(file.name.size()), file.name.data());
    // A reason of 0 prints only the name; otherwise ": " and the system's text for that errno
    // value follow it.
    if (file.reason != 0) std::fprintf(stream, ": %s", std::strerror(file.reason));
}

// The most specific position the block form would show, or none.
const SourcePosition* diagnostic_position(const Run& run) {
    // A line number of 0 marks a position with no source line, so that candidate is skipped and
    // the next one is tried.
    if (run.associated_position != nullptr && run.associated_position->line_number != 0)
        return run.associated_position;
    if (run.current_position.line_number != 0) return &run.current_position;
    if (run.current_symbol != nullptr && run.current_symbol->position.line_number != 0)
        return &run.current_symbol->position;
    return nullptr;
}

// FILE:LINE: warning: MESSAGE, the form editors jump to.
void write_line(const Run& run, std::FILE* stream, bool fatal, std::string_view message, const FileConcerned* file) {
    // With no position at all, the line begins with "tarnel: " in place of a file and line.
    if (const SourcePosition* position = diagnostic_position(run))
        std::fprintf(stream, "%s:%u: ", position->file_name, unsigned{position->line_number});
    else
        std::fputs("tarnel: ", stream);
    std::fprintf(stream, "%s: %.*s", fatal ? "error" : "warning", static_cast<int>(message.size()), message.data());
    if (file != nullptr) {
        std::fputs(": ", stream);
        write_file_concerned(stream, *file);
    }
    std::fputc('\n', stream);
}

// The writes of a diagnostic are not checked, so a failing stream cannot loop back here.
void write_blocks(const Run& run, std::FILE* stream, bool fatal, bool bell, std::string_view message,
                  const FileConcerned* file) {
    // report_diagnostic passes fatal as bell for the console and false for the listing, so only a
    // fatal error on the console rings.
    if (bell) std::fputc('\a', stream);
    std::fprintf(stream, "%s\n%s%.*s\n", separator_line, fatal ? "Fatal error: " : "Warning: ",
                 static_cast<int>(message.size()), message.data());
    if (file != nullptr) {
        std::fputs("File: ", stream);
        write_file_concerned(stream, *file);
        std::fputc('\n', stream);
    }
    const SourcePosition& current = run.current_position;
    if (current.line_number != 0)
        std::fprintf(stream, "Current file %s line %u\n%s\n", current.file_name, unsigned{current.line_number},
                     current.line_text);
    // Unlike the current position, the associated and symbol blocks are printed whenever their
    // pointer is set, even with line number 0.
    if (const SourcePosition* associated = run.associated_position)
        std::fprintf(stream, "Associated file %s line %u\n%s\n", associated->file_name,
                     unsigned{associated->line_number}, associated->line_text);
    if (const Symbol* symbol = run.current_symbol)
        std::fprintf(stream, "Symbol %s file %s line %u\n%s\n", symbol->name, symbol->position.file_name,
                     unsigned{symbol->position.line_number}, symbol->position.line_text);
    std::fprintf(stream, "%s\n", separator_line);
}

}  // namespace

void report_diagnostic(Run& run, bool fatal, std::string_view message, const FileConcerned* file) {
    if (run.gnu_diagnostics)
        write_line(run, run.streams.console, fatal, message, file);
    else
        write_blocks(run, run.streams.console, fatal, fatal, message, file);
    if (run.list_file != nullptr) write_blocks(run, run.list_file, fatal, false, message, file);
    // A fatal error is not counted; only warnings add to the total printed by
    // report_warning_total.
    if (!fatal) ++run.warning_count;
}

void report_warning_total(Run& run) {
    // Unlike the diagnostic writes, the total goes through checked_print, so a failed write here
    // is treated as an output failure.
    checked_print(run.streams.console, "%s%u\n", "Total number of warnings: ", unsigned{run.warning_count});
    checked_print(run.list_file, "%s%u\n", "Total number of warnings: ", unsigned{run.warning_count});
}

}  // namespace tarnel
