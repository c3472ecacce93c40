// The one routine for every message, and the warning total. A diagnostic goes to the console and,
// once it is open, to the listing, with the contexts that say where it arose.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "assembler/base/position.hpp"

namespace tarnel {

// The file an error is about, shown in a "File:" line; reason is an errno value, 0 for none.
struct FileConcerned {
    std::string_view name;
    int reason = 0;
    std::string_view reason_text{};  // shown instead of the reason's own text when set
};

// An error is shown and counted as a warning is, but a run that met one writes no target; a
// fatal error ends the run.
enum class Severity { warning, error, fatal };

struct Diagnostics {
    std::FILE* console = stderr;
    std::FILE* listing = nullptr;     // once it is open
    std::uint32_t warning_count = 0;  // errors included
    std::uint32_t error_count = 0;
    bool one_line = false;  // FILE:LINE: warning: MESSAGE on the console
    bool quiet = false;     // no progress lines on the console, and the totals only when there is something to count
    // Whether diagnostics may wait in the console's buffer for the next console line; not while
    // the listing goes to the standard output, whose writes the console's must keep their place
    // among. While text waits, the interrupting signals are held (console_waiting).
    bool console_may_wait = false;
    bool console_waiting = false;

    // Where a diagnostic arose, each shown while it is set: the line being read (shown while its
    // line number is not 0), the statement being encoded, and the symbol concerned.
    const SourcePosition* current = nullptr;
    const SourcePosition* associated = nullptr;
    const char* symbol_name = nullptr;
    const SourcePosition* symbol_position = nullptr;
};

// A warning or an error is counted; a fatal error's caller ends the run afterwards.
void report_diagnostic(Diagnostics& diagnostics, Severity severity, std::string_view message,
                       const FileConcerned* file = nullptr);
inline void report_warning(Diagnostics& diagnostics, std::string_view message) {
    report_diagnostic(diagnostics, Severity::warning, message);
}
inline void report_error(Diagnostics& diagnostics, std::string_view message) {
    report_diagnostic(diagnostics, Severity::error, message);
}

// The warning total, followed by the count of errors when there are any.
void report_warning_total(Diagnostics& diagnostics);

// A console line that tells how the run goes (banner, file names, "Reading:"), left out by a quiet
// run. It is checked like every write but a diagnostic's and goes out at once, with the
// diagnostics that waited for it, so a console that fails ends the run where it did when every
// write went out by itself.
void print_progress(Diagnostics& diagnostics, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Console text whose failure goes unnoticed, like a diagnostic's; it waits as they do.
void put_to_console(Diagnostics& diagnostics, std::string_view text);

// Sends out what waits for the console and ends the hold on signals; false when the write failed.
bool flush_console(Diagnostics& diagnostics);

// Sets the statement being encoded for as long as it lives.
class AssociatedPosition {
public:
    AssociatedPosition(Diagnostics& diagnostics, const SourcePosition& position) : diagnostics_(diagnostics) {
        diagnostics_.associated = &position;
    }
    ~AssociatedPosition() { diagnostics_.associated = nullptr; }
    AssociatedPosition(const AssociatedPosition&) = delete;
    AssociatedPosition& operator=(const AssociatedPosition&) = delete;

private:
    Diagnostics& diagnostics_;
};

}  // namespace tarnel
