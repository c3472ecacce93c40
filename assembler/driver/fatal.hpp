// A fatal error travels as an exception to the run, which reports it and ends with status 1.
#pragma once

#include <string>

namespace tarnel {

struct FatalError {
    std::string message;
    // The file an error about a file concerns, and the system's reason (0: none).
    std::string file_name{};
    int reason = 0;
    bool names_file = false;
    bool shows_usage = false;  // the command line was not understood
};

[[noreturn]] inline void fatal_error(std::string message) { throw FatalError{std::move(message)}; }

[[noreturn]] inline void fatal_file_error(const char* message, std::string file_name, int reason = 0) {
    throw FatalError{message, std::move(file_name), reason, true};
}

[[noreturn]] inline void usage_error(std::string message) {
    throw FatalError{std::move(message), {}, 0, false, true};
}

inline constexpr const char* output_failed = "File or pipe output failed";
inline constexpr const char* unable_to_open = "Unable to open file";
inline constexpr const char* no_source_file = "No source file found";
inline constexpr const char* source_read_failed = "Source file read failed";
inline constexpr const char* output_is_input = "Output file is an input file";
inline constexpr const char* out_of_memory = "Unable to allocate more memory";

}  // namespace tarnel
