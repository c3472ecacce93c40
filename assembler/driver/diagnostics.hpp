// The one routine for every message, and the warning total.
#pragma once

#include <string_view>

namespace tarnel {

struct Run;

// The file an error is about, shown in a "File:" line; reason is an errno value, 0 for none.
struct FileConcerned {
    std::string_view name;
    int reason = 0;
};

// Writes the message with its context blocks to the console and, once it is open, to the
// listing. A warning is counted; a fatal error's caller ends the run afterwards.
void report_diagnostic(Run& run, bool fatal, std::string_view message, const FileConcerned* file = nullptr);
inline void report_warning(Run& run, std::string_view message) { report_diagnostic(run, false, message); }

void report_warning_total(Run& run);

}  // namespace tarnel
