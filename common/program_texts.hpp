// What every program's --help and --version share: the licence line, and writing the text; and
// the one-line errors and the answers to the command line of the programs that report an error as
// "PROGRAM: MESSAGE".
#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "common/fatal_error.hpp"
#include "common/streams.hpp"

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

// What a command line asks for: the program's work, or one of the answers every program gives.
enum class CommandRequest { work, help, version, usage_error };

// How a program names itself: in its errors, in the usage error's synopsis and in --version.
struct ProgramIdentity {
    std::string_view name;
    std::string_view synopsis;
    std::string_view title;
};

// Reads the command line (a line with a CommandRequest `request` and, for a usage error, its
// `error`) and answers --help, --version or the usage error, or does the work; an error that ends
// any of it is reported in one line, as with_one_line_errors does.
template <typename ReadLine, typename HelpText, typename Work>
int answer_command_line(Streams streams, const ProgramIdentity& program, ReadLine&& read_line, HelpText&& help_text,
                        Work&& work) {
    return with_one_line_errors(streams.console, program.name, [&] {
        const auto line = read_line();
        switch (line.request) {
            case CommandRequest::help: return show_text(help_text(), streams.output);
            case CommandRequest::version: return show_text(version_text(program.title), streams.output);
            case CommandRequest::usage_error:
                report_error(streams.console, program.name,
                             usage_error_text(program.name, program.synopsis, line.error));
                return 1;
            case CommandRequest::work: return work(line);
        }
        return 1;
    });
}

}  // namespace toolchain
