// A fatal error travels as an exception to the run, which reports it and ends with status 1.
#pragma once

namespace tarnel {

struct FatalError {
    const char* message;
};

[[noreturn]] inline void fatal_error(const char* message) { throw FatalError{message}; }

inline constexpr const char* output_failed = "File or pipe output failed";

}  // namespace tarnel
