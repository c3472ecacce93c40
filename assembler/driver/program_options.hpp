// The options before Target: what a run is asked to do besides assembling.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct ConditionDefinition {
    bool define;       // DEFINE, else UNDEF
    std::string name;  // as given; read as the directive's operand is
};

struct ProgramOptions {
    enum class Request { assemble, help, version, unknown_option };
    Request request = Request::assemble;
    std::string unknown_option;  // for unknown_option
    std::vector<ConditionDefinition> definitions;
    bool fatal_warnings = false;
    bool gnu_diagnostics = false;  // implies quiet
    bool quiet = false;
    std::size_t first_operand = 0;  // the index of Target in the arguments
};

// Reads the options left to right up to Target, "--" or the first that ends the run.
ProgramOptions read_program_options(std::span<const std::string_view> arguments);

// The text of --help, for the standard output.
std::string help_text();

}  // namespace tarnel
