// A failure that ends a run of any of the programs: thrown where it is found and caught where
// the run began, which prints the message and ends with status 1. The message is the whole text
// the run prints about it.
#pragma once

#include <string>
#include <string_view>

namespace toolchain {

struct FatalError {
    std::string message;  // empty when there is nothing to say, as on a console that failed
};

[[noreturn]] inline void fail(std::string_view message) { throw FatalError{std::string(message)}; }

// A failure about a file: "FILE: REASON", or the reason alone when no file is concerned.
[[noreturn]] inline void fail(std::string_view file, std::string_view reason) {
    fail(file.empty() ? std::string(reason) : std::string(file) + ": " + std::string(reason));
}

}  // namespace toolchain
