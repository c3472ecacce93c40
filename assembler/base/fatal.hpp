// A fatal error travels as an exception to the run, which reports it and ends with status 1.
#pragma once

#include <string>
#include <utility>

#include "assembler/base/messages.hpp"
#include "common/fatal_error.hpp"

namespace tarnel {

// The assembler's fatal error: the message, and what its report shows besides.
struct FatalError : toolchain::FatalError {
    // The file an error about a file concerns, and the system's reason (0: none).
    std::string file_name{};
    int reason = 0;
    std::string reason_text{};  // shown instead of the reason's own text when set
    bool names_file = false;
    bool shows_usage = false;    // the command line was not understood
    bool drops_listing = false;  // the listing turned out to be an input: it must not replace it
};

[[noreturn]] inline void fatal_error(std::string message) { throw FatalError{{std::move(message)}}; }

[[noreturn]] inline void fatal_file_error(const char* message, std::string file_name, int reason = 0) {
    throw FatalError{{message}, std::move(file_name), reason, {}, true};
}

[[noreturn]] inline void fatal_file_error(const char* message, std::string file_name, std::string reason_text) {
    throw FatalError{{message}, std::move(file_name), 0, std::move(reason_text), true};
}

// A write that failed; the run names the file when the stream is one of its files.
[[noreturn]] inline void fatal_output_error(int reason) { throw FatalError{{messages::output_failed}, {}, reason}; }

[[noreturn]] inline void usage_error(std::string message) {
    throw FatalError{{std::move(message)}, {}, 0, {}, false, true};
}

}  // namespace tarnel
