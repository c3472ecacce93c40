// A fatal error travels as an exception to the run, which reports it and ends with status 1.
#pragma once

#include <string>
#include <utility>

#include "base/messages.hpp"
#include "common/fatal_error.hpp"

namespace tarnel {

// The assembler's fatal error: the message, and what its report shows besides.
struct FatalError : toolchain::FatalError {
    // The file an error about a file concerns, and the system's reason (0: none).
    std::string file_name{};
    int reason = 0;
    bool names_file = false;
    bool shows_usage = false;    // the command line was not understood
    bool drops_listing = false;  // the listing turned out to be an input: it must not replace it
};

[[noreturn]] inline void fatal_error(std::string message) { throw FatalError{{std::move(message)}}; }

[[noreturn]] inline void fatal_file_error(const char* message, std::string file_name, int reason = 0) {
    throw FatalError{{message}, std::move(file_name), reason, true};
}

[[noreturn]] inline void usage_error(std::string message) {
    throw FatalError{{std::move(message)}, {}, 0, false, true};
}

}  // namespace tarnel
