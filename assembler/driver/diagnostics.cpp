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
static_assert(sizeof separator_line == 79);

// The writes of a diagnostic are not checked, so a failing stream cannot loop back here.
void write_blocks(const Run& run, std::FILE* stream, bool fatal, bool bell, std::string_view message,
                  const FileConcerned* file) {
    if (bell) std::fputc('\a', stream);
    std::fprintf(stream, "%s\n%s%.*s\n", separator_line, fatal ? "Fatal error: " : "Warning: ",
                 static_cast<int>(message.size()), message.data());
    if (file != nullptr) {
        std::fprintf(stream, "File: %.*s", static_cast<int>(file->name.size()), file->name.data());
        if (file->reason != 0) std::fprintf(stream, ": %s", std::strerror(file->reason));
        std::fputc('\n', stream);
    }
    const SourcePosition& current = run.current_position;
    if (current.line_number != 0)
        std::fprintf(stream, "Current file %s line %u\n%s\n", current.file_name, unsigned{current.line_number},
                     current.line_text);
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
    write_blocks(run, run.streams.console, fatal, fatal, message, file);
    if (run.list_file != nullptr) write_blocks(run, run.list_file, fatal, false, message, file);
    if (!fatal) ++run.warning_count;
}

void report_warning_total(Run& run) {
    checked_print(run.streams.console, "%s%u\n", "Total number of warnings: ", unsigned{run.warning_count});
    checked_print(run.list_file, "%s%u\n", "Total number of warnings: ", unsigned{run.warning_count});
}

}  // namespace tarnel
