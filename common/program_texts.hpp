// What every program's --help and --version share: the licence line, and writing the text; and
// the one-line errors of the programs that report an error as "PROGRAM: MESSAGE".
#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "common/fatal_error.hpp"

namespace toolchain {

inline constexpr std::string_view licence_line =
    "Copyright (c) 2026 the tarnel authors; released under the MIT licence.\n";

// The text of --version: the program's title line, then the licence line.
std::string version_text(std::string_view title);

// Writes the text of --help or --version and returns the exit status: 1 when it could not be
// written, else 0.
int show_text(std::string_view text, std::FILE* output);

// Writes "PROGRAM: MESSAGE" on the console.
void report_error(std::FILE* console, std::string_view program, std::string_view message);

// The usage error's text: what is wrong, the synopsis, and where the options are listed.
std::string usage_error_text(std::string_view program, std::string_view synopsis, std::string_view error);

// Runs the body and returns its status; a fatal error or a lack of memory that ends it is reported
// in one line and the status is 1.
template <typename Body>
int with_one_line_errors(std::FILE* console, std::string_view program, Body&& body) {
    try {
        return body();
    } catch (const FatalError& error) {
        report_error(console, program, error.message);
    } catch (const std::bad_alloc&) {
        report_error(console, program, "out of memory");
    }
    return 1;
}

}  // namespace toolchain
