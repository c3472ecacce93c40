#include "driver/command_line.hpp"

#include <string>

#include "driver/checked_output.hpp"
#include "driver/fatal.hpp"
#include "driver/files.hpp"
#include "driver/run.hpp"

namespace tarnel {
namespace {

// An argument of "." asks for the default name, "-" for the standard stream.
std::string choose_name(std::span<const std::string_view> arguments, std::size_t index, const std::string& fallback,
                        const char* standard_stream) {
    std::string name = index < arguments.size() ? std::string(arguments[index]) : fallback;
    if (name == ".") name = fallback;
    if (name == "-") name = standard_stream;
    return name;
}

}  // namespace

void parse_command_line(Run& run, std::span<const std::string_view> arguments) {
    if (arguments.empty()) fatal_error("Usage is.. tarnel Target [Source] [List]");
    run.target_name = arguments[0];
    run.source_name = choose_name(arguments, 1, run.target_name + ".trn", "stdin");
    run.list_name = choose_name(arguments, 2, run.target_name + ".lst", "stdout");

    std::FILE* console = run.streams.console;
    checked_print(console, "TargetFile: %s\n", run.target_name.c_str());
    run.target_file.reset(std::fopen(run.target_name.c_str(), "w+b"));
    if (!run.target_file) fatal_error("Unable to open file");

    checked_print(console, "SourceFile: %s\n", run.source_name.c_str());
    if (run.source_name == "stdin") {
        run.source_file = run.streams.input;
    } else {
        run.source_owner = open_source_file(run.source_name.c_str());
        if (!run.source_owner) fatal_error("No source file found");
        run.source_file = run.source_owner.get();
    }

    checked_print(console, "ListFile: %s\n", run.list_name.c_str());
    if (run.list_name == "stdout") {
        run.list_file = run.streams.output;
    } else {
        run.list_owner.reset(std::fopen(run.list_name.c_str(), "w"));
        if (!run.list_owner) fatal_error("Unable to open file");
        run.list_file = run.list_owner.get();
    }
    std::fputc('\n', console);

    checked_print(run.list_file, "%s\n\nTargetFile: %s\nSourceFile: %s\nListFile: %s\n\n", banner,
                  run.target_name.c_str(), run.source_name.c_str(), run.list_name.c_str());
}

}  // namespace tarnel
