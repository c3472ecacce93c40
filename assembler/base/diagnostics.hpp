// The one routine for every message, and the warning total. A diagnostic goes to the console and,
// once it is open, to the listing, with the contexts that say where it arose.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/position.hpp"

namespace tarnel {

// The file an error is about, shown in a "File:" line; reason is an errno value, 0 for none.
struct FileConcerned {
    std::string_view name;
    int reason = 0;
};

struct Diagnostics {
    std::FILE* console = stderr;
    std::FILE* listing = nullptr;  // once it is open
    std::uint32_t warning_count = 0;
    bool one_line = false;  // FILE:LINE: warning: MESSAGE on the console

    // Where a diagnostic arose, each shown while it is set: the line being read (shown while its
    // line number is not 0), the statement being encoded, and the symbol concerned.
    const SourcePosition* current = nullptr;
    const SourcePosition* associated = nullptr;
    const char* symbol_name = nullptr;
    const SourcePosition* symbol_position = nullptr;
};

// A warning is counted; a fatal error's caller ends the run afterwards.
void report_diagnostic(Diagnostics& diagnostics, bool fatal, std::string_view message,
                       const FileConcerned* file = nullptr);
inline void report_warning(Diagnostics& diagnostics, std::string_view message) {
    report_diagnostic(diagnostics, false, message);
}

void report_warning_total(Diagnostics& diagnostics);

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
